#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then the table window's threads under ThreadSanitizer, the engine without vector instructions
# (its tests and the golden runs), a short fuzzing run, the plain
# layers built for Windows under Wine, the Debian package, and last a check that a fresh
# machine has every system file those builds and tests used. Each stage prints its time.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
stage() {
    local name=$1 begin=$SECONDS
    shift
    echo "== stage: $name" >&2
    "$@"
    echo "== stage $name done in $((SECONDS - begin)) s ($((SECONDS - started)) s in all)" >&2
}
asan_build() {
    cmake --preset asan
    cmake --build --preset asan
}
# The table window's two threads under ThreadSanitizer.
tsan() {
    cmake --preset tsan
    cmake --build --preset tsan --target ui_table_window_test ui_signal_thread_test
    ctest --preset tsan -R '^ui_(table_window|signal_thread)$'
}
# The engine without vector instructions: its tests and the golden runs.
scalar() {
    cmake --preset scalar
    cmake --build --preset scalar --target engine_tests replay_tests
    build/scalar/tests/engine/engine_tests
    build/scalar/tests/replay/replay_tests --gtest_filter='*GoldenRun*'
}
# The plain layers and vellantorium-replay built for Windows, their tests under Wine.
mingw() {
    cmake --preset mingw
    cmake --build --preset mingw
    ctest --preset mingw -j2
}

stage install tools/install-deps.sh
stage "asan build" asan_build
stage "asan tests" ctest --preset asan -j2
stage tsan tsan
stage scalar scalar
stage fuzz fuzz/run.sh --ci
stage mingw mingw
# The Debian package, unpacked into a scratch root and run from there.
stage package tests/package/package_test.sh
stage "fresh machine" tools/check_install_list.py build/asan build/tsan build/scalar build/fuzz build/mingw build/package
