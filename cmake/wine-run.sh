#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own, made on first use.
# WINEPREFIX may name another; by default it lies in the temporary folder.
set -e
: "${WINEPREFIX:=${TMPDIR:-/tmp}/vellantorium-wine-$(id -u)}"
: "${WINEDEBUG:=-all}"
export WINEPREFIX WINEDEBUG
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # Tests start in parallel: one makes the prefix, the others wait for it.
    flock "$WINEPREFIX" sh -c '[ -f "$WINEPREFIX/system.reg" ] || "$1" wineboot --init >/dev/null 2>&1' sh "$wine"
fi
# Tests start the tools many times in a row: keep the server up between them
# (it ends by itself half a minute after the last program). Its helper
# programs start with the first program; start them with none of the caller's
# pipes, which they would otherwise hold open as long as they run.
server=$(dirname "$wine")/wineserver
if [ -x "$server" ] && "$server" -p30 </dev/null >/dev/null 2>&1; then
    "$wine" wineboot </dev/null >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
