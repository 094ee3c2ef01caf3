#!/usr/bin/env bash
# Builds the program, installs it under ~/.local (the program, its English pack,
# the backtest tool vellantorium-replay, a menu entry and the icon) and starts
# it in ~/Vellantorium, where it keeps log.txt and its settings.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
prefix=${VELLANTORIUM_PREFIX:-$HOME/.local}
cd "$repo"
tools/install-deps.sh
cmake --preset release -DVELLANTORIUM_TESTS=OFF
cmake --build --preset release --target vellantorium vteng_pack vt_desktop_icon vellantorium-replay vt_packaging_files
cmake --install build/release --prefix "$prefix"
exec "$prefix/bin/vellantorium-desktop"
