#!/usr/bin/env bash
# Installs the Debian packages that building, testing, packaging and running
# need, when missing. A fresh Debian 12 machine has nothing else: every package
# a build or a test uses is named here (tools/check_install_list.py checks it).
#   tools/install-deps.sh          install what is missing
#   tools/install-deps.sh --list   print the packages, one a line
set -euo pipefail

packages=(
    # building
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev libpulse-dev libx11-dev zlib1g-dev
    # qt6-charts-dev's CMake files need Qt6OpenGL, which it does not depend on
    libqt6opengl6-dev
    # running: Qt's own translations, fonts with Cyrillic
    qt6-translations-l10n fonts-dejavu-core fonts-liberation
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev locales python3
    # reference values of the statistics tests (tests/stats/arc_reference.py)
    python3-mpmath
    xvfb xauth xdotool imagemagick pulseaudio pulseaudio-utils
    slurm-wlm munge
    # sanitizers and fuzzing
    clang libclang-rt-14-dev
    # the plain layers for Windows, their tests under Wine
    g++-mingw-w64-x86-64-posix googletest wine64
    # the Debian package and its checks
    dpkg-dev fakeroot file lintian appstream desktop-file-utils man-db
)

if [[ "${1:-}" == --list ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
