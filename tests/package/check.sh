#!/usr/bin/env bash
# check.sh BUILD_DIR COMPILER FLAGS installs the build, looks at what the library exports, and runs a
# client that is built against the installation with the same compiler and flags.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$1" --prefix "$work/prefix" >/dev/null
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
    grep -rqE "(class|struct) (HALVANE_[A-Z_]+ )?$name(Notifiers|Observer)?\b" "$work/prefix/include" ||
        { echo "internal, but exported: $name"; exit 1; }
done

cmake -S "$(dirname "$0")" -B "$work/client" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_CXX_COMPILER="$2" -DCMAKE_CXX_FLAGS="$3"
cmake --build "$work/client"
"$work/client/client"
