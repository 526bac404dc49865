#!/usr/bin/env bash
# check.sh BUILD_DIR COMPILER FLAGS installs the build, looks at what the library exports, and builds and
# runs clients against the installation with the same compiler and flags.
set -euo pipefail
build=$1 compiler=$2 flags=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
nm --dynamic --defined-only --demangle "$(find "$work/prefix" -name libhalvane.so)" | cut -d' ' -f3- >"$work/exported"

for symbol in 'HalvaneFactory::getInstance' 'HalvaneFactory::operator=' 'PropertyNotifierImpl::fire' \
    'ThumbnailSizeBaseImpl::fireWidth' 'ThumbnailSizeBaseImpl::className' 'ConfigServiceObserver::getInterfaceName' \
    'IBrowserAdapter::IBrowserAdapter' 'ServiceFactory::~ServiceFactory' 'LifeCycleNotifiers::operator='; do
    grep -qF "VaskelUnified::$symbol" "$work/exported" || { echo "not exported: $symbol"; exit 1; }
done

if grep -v VaskelUnified:: "$work/exported"; then
    echo "exported, but not ours"
    exit 1
fi
# Every class that an exported symbol belongs to is one of the installed headers. Parameter lists are
# cut off first: they also name enumerations and their namespaces.
sed 's/(.*//' "$work/exported" | grep -oP 'VaskelUnified::\K\w+?(?=(Notifiers|Observer)?\b)' | sort -u | while read -r name; do
    grep -rqE --include='*.h' "(class|struct) (HALVANE_[A-Z_]+ )?$name(Notifiers|Observer)?\b" "$work/prefix/include" ||
        { echo "internal, but exported: $name"; exit 1; }
done
[[ -f $work/prefix/include/halvane/PageContract.md ]] || { echo "the page contract is not installed"; exit 1; }

# build_clients PREFIX DIRECTORY [CMAKE_ARGUMENT...]
build_clients() {
    local prefix=$1 directory=$2
    shift 2
    cmake -S "$(dirname "$0")" -B "$directory" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" "$@" >/dev/null
    cmake --build "$directory" -- --quiet
}
build_clients "$work/prefix" "$work/client"
"$work/client/without_framework"
# The README's client prints the page calls that it is given. The message arrives in the Base64 HTML
# of one of them: its text, as the page is to show it.
"$work/client/readme_client" >"$work/calls"
added=$(sed -nE "s/^messageManager\.addMessagesById\('[^']*', '([^']*)', '[^']*'\);$/\1/p" "$work/calls")
if ! base64 --decode <<<"$added" | grep -qF '<div class="text">Hello from Ann</div>'; then
    echo "The README's client did not show its message. It printed:"
    cat "$work/calls"
    exit 1
fi

# The README's text client prints what the pipeline made of one string, as the README says it does.
printed=$("$work/client/readme_text_client")
promised=$(sed -nE 's|^ *// Prints: (.*)$|\1|p' "$(dirname "$0")/../../README.md")
if [[ -z $promised || $printed != "$promised" ]]; then
    echo "The README's text client printed \"$printed\", and the README says \"$promised\"."
    exit 1
fi

# An installation without the in-memory services.
cmake --install "$build" --prefix "$work/bare" --component Unspecified >/dev/null
[[ ! -e $work/bare/include/halvane/platform/inmemory ]] || { echo "the in-memory services were installed"; exit 1; }
build_clients "$work/bare" "$work/bare-client" -DWITH_INMEMORY=OFF
"$work/bare-client/without_framework"
