# Shared by the scripts beside this folder, which source it from the repository's root.

jobs=${JOBS:-$(nproc)}

# What the library and the example need, and what each further activity adds.
build_packages=(g++ cmake ninja-build pkg-config libboost1.81-dev libicu-dev libxml2-dev libjansson-dev
    libcpp-httplib-dev libstb-dev libgtest-dev libgmock-dev libbenchmark-dev)
# DejaVu covers the Latin of the samples, IPA Gothic their Japanese.
browser_packages=(chromium ca-certificates fonts-dejavu-core fonts-ipafont-gothic)
fuzz_packages=(clang libclang-rt-dev)
lint_packages=(git clang-format clang-tidy g++-mingw-w64-i686-posix)

step() { printf '== %s\n' "$*" >&2; }

# quietly COMMAND... holds back what the command prints, and prints it all, on standard error, if it fails.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    ((status == 0)) || cat "$log" >&2
    rm -f "$log"
    return $status
}

# install_packages [PACKAGE...] installs those of the build's packages, and of the given ones, that are missing.
install_packages() {
    local package missing=() sudo=()
    for package in "${build_packages[@]}" "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    step "Installing ${missing[*]}"
    quietly "${sudo[@]}" apt-get update -qq &&
        quietly "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1 quiet=()
    shift
    # On a terminal, ninja keeps its progress to one line; elsewhere it would print one for each file.
    [[ -t 2 ]] || quiet=(-- --quiet)
    step "Building $preset"
    quietly cmake --preset "$preset" --log-level=WARNING &&
        cmake --build --preset "$preset" -j "$jobs" ${1:+--target} "$@" "${quiet[@]}" >&2
}

# run_tests PRESET runs the C++ tests. It prints their summary, and in full what the failing ones said.
run_tests() {
    local log status=0
    log=$(mktemp)
    ctest --preset "$1" -j "$jobs" --output-on-failure >"$log" 2>&1 || status=$?
    if ((status == 0)); then
        grep -E '^[0-9]+% tests passed' "$log"
    else
        grep -vE '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log"
    fi
    rm -f "$log"
    return $status
}

# build_and_test PRESET
build_and_test() {
    build "$1" || return
    step "Testing $1"
    run_tests "$1"
}
