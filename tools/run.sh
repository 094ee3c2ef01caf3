#!/usr/bin/env bash
# Builds the program and runs it in the folder this script was called from,
# where it keeps log.txt and its settings.
set -euo pipefail
workdir=$PWD
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
tools/install-deps.sh
cmake --preset release -DVELLANTORIUM_TESTS=OFF
cmake --build --preset release --target vellantorium
cd "$workdir"
exec "$repo/build/release/ui/shell/vellantorium"
