#!/usr/bin/env bash
# Builds a release and makes the Debian package vellantorium_<version>_amd64.deb
# with CPack, in build/package or the folder given. Prints the package's path.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
out=$(mkdir -p "${1:-build/package}" && cd "${1:-build/package}" && pwd)
tools/install-deps.sh >&2
cmake --preset package >&2
cmake --build --preset package >&2
(cd build/package && cpack -G DEB -B "$out" >&2)
rm -rf "$out/_CPack_Packages"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
deb="$out/vellantorium_${version}_amd64.deb"
[[ -f "$deb" ]] || { echo "package.sh: $deb was not made" >&2; exit 1; }
echo "$deb"
