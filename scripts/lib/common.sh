# Shared by the scripts beside this folder, which source it from the repository's root.

jobs=${JOBS:-$(nproc)}

# What the library and the example need, and what each further activity adds.
build_packages=(g++ cmake ninja-build pkg-config libboost1.81-dev libicu-dev libxml2-dev libjansson-dev
    libcpp-httplib-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev)
browser_packages=(chromium ca-certificates fonts-dejavu-core)
fuzz_packages=(clang libclang-rt-dev)
lint_packages=(git clang-format clang-tidy g++-mingw-w64-i686-posix)

step() { printf '\n== %s\n' "$*" >&2; }

# install_packages [PACKAGE...] installs those of the build's packages, and of the given ones, that are missing.
install_packages() {
    local package missing=() sudo=()
    for package in "${build_packages[@]}" "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    step "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    step "Building $preset"
    cmake --preset "$preset" --log-level=WARNING >&2 &&
        cmake --build --preset "$preset" -j "$jobs" ${1:+--target} "$@" >&2
}

# build_and_test PRESET
build_and_test() {
    build "$1" || return
    step "Testing $1"
    ctest --preset "$1" -j "$jobs"
}
