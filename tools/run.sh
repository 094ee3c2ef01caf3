#!/usr/bin/env bash
# Builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release -DVELLANTORIUM_TESTS=OFF
cmake --build --preset release
echo "Vellantorium is built in build/release. The table window is still to come;"
echo "for now the build holds the tracking engine and its benchmarks."
