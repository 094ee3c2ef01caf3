#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then the plain layers built for Windows under Wine, and the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j2
# The table window's two threads under ThreadSanitizer.
cmake --preset tsan
cmake --build --preset tsan --target ui_table_window_test ui_signal_thread_test
ctest --preset tsan -R '^ui_(table_window|signal_thread)$'
if [[ -x fuzz/run.sh ]]; then
    fuzz/run.sh --ci
fi
# The plain layers and vellantorium-replay built for Windows, their tests under Wine.
cmake --preset mingw
cmake --build --preset mingw
ctest --preset mingw -j2
# The Debian package, unpacked into a scratch root and run from there.
tests/package/package_test.sh
