#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j2
if [[ -x fuzz/run.sh ]]; then
    fuzz/run.sh --ci
fi
