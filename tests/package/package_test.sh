#!/usr/bin/env bash
# Builds the Debian package (or takes the one given), unpacks it into a scratch
# root with dpkg -x and runs both programs from there; lintian must find no
# error, appstreamcli must accept the metainfo.
#   tests/package/package_test.sh [PACKAGE.deb]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

deb=${1:-$("$repo/tools/package.sh" "$scratch/out")}
version=$(dpkg-deb -f "$deb" Version)
expected_version=$(sed -n 's/^project(Vellantorium VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")
[[ "$(basename "$deb")" == "vellantorium_${expected_version}_amd64.deb" ]] || fail "package named $(basename "$deb")"
[[ "$version" == "$expected_version" ]] || fail "package version $version, $expected_version expected"

# Nothing outside /usr; the files a player and the desktop need are there.
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[[ -z "$outside" ]] || fail "files outside /usr: $outside"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in usr/bin/vellantorium usr/bin/vellantorium-replay usr/bin/vellantorium-desktop \
    usr/share/vellantorium/vteng.rcc usr/share/applications/vellantorium.desktop \
    usr/share/icons/hicolor/32x32/apps/vellantorium.png usr/share/metainfo/org.vellantorium.Vellantorium.metainfo.xml \
    usr/share/man/man1/vellantorium-replay.1.gz usr/share/doc/vellantorium/copyright; do
    grep -qx "\./$file" <<<"$contents" || fail "$file is not in the package"
done
! grep -q '^\./usr/bin/vteng.rcc$' <<<"$contents" || fail "the English pack lies in /usr/bin"
# The dependencies come from the binaries' libraries, the chart module's included.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6charts6 libpulse0; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# No maintainer scripts: installing or removing touches no user's file.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm' || true)
[[ -z "$scripts" ]] || fail "maintainer scripts: $scripts"

root=$scratch/root
dpkg -x "$deb" "$root"
bin=$root/usr/bin

# Both programs tell their version.
[[ "$("$bin/vellantorium-replay" --version)" == "vellantorium-replay $version" ]] ||
    fail "vellantorium-replay --version: $("$bin/vellantorium-replay" --version 2>&1)"
[[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/vellantorium" --version)" == "vellantorium $version" ]] ||
    fail "vellantorium --version: $("$bin/vellantorium" --version 2>&1)"

# The chart windows come from a module the program loads from the package's
# library folder when one is opened; the program itself does not link the
# chart library, whose loading would slow every start.
module=$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/vellantorium/libvellantorium-charts.so
[[ -f "$module" ]] || fail "the chart module is not in ${module#"$root"/}"
! objdump -p "$bin/vellantorium" | grep -q 'NEEDED.*libQt6Charts' || fail "the program links the chart library"
if [[ -f "$module" ]]; then
    unresolved=$(ldd "$module" | grep 'not found' || true)
    [[ -z "$unresolved" ]] || fail "the chart module lacks libraries: $unresolved"
    objdump -T "$module" | grep -q 'vellantorium_chart_windows' || fail "the chart module has no entry"
fi

# The replay tool plays spins in the folder it works in and writes the log there.
work=$scratch/work
mkdir -p "$work"
dump=$(cd "$work" && printf '5\n20\n0\ndump\n' | "$bin/vellantorium-replay")
grep -q '"spinCount":3' <<<"$dump" || fail "replay dump: $dump"
[[ -s "$work/log.txt" ]] || fail "the replay wrote no log.txt"
man -l "$root/usr/share/man/man1/vellantorium-replay.1.gz" >/dev/null 2>"$scratch/man.err" || fail "man page: $(cat "$scratch/man.err")"

# The window, started as the menu starts it: in ~/Vellantorium, up to its first
# paint. The English pack of /usr/share/vellantorium must be found: with it
# missing, the program would turn the stored language back to Russian.
home=$scratch/home
mkdir -m 700 "$scratch/runtime"
store="$home/.config/MFC local application/Vellantorium.conf"
mkdir -p "$(dirname "$store")"
printf '[Workspace]\nLanguage=1\n' >"$store"
run_window() {
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen VELLANTORIUM_QUIT_AFTER_FIRST_PAINT=1 \
        timeout 120 "$@"
}
desktop_exec=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/vellantorium.desktop")
[[ "$desktop_exec" == /usr/bin/vellantorium-desktop ]] || fail "the menu entry runs $desktop_exec"
run_window "$bin/vellantorium-desktop" || fail "the window did not reach its first paint (status $?)"
[[ -d "$home/Vellantorium" ]] || fail "the menu start made no ~/Vellantorium"
grep -q '^Language=1' "$store" || fail "the English pack was not found: $(cat "$store")"
# The same check fails without the pack.
mv "$root/usr/share/vellantorium/vteng.rcc" "$scratch/vteng.rcc"
run_window "$bin/vellantorium-desktop" || fail "the window without the pack failed (status $?)"
grep -q '^Language=0' "$store" || fail "a missing English pack went unnoticed: $(cat "$store")"
mv "$scratch/vteng.rcc" "$root/usr/share/vellantorium/vteng.rcc"

# The desktop files as the tools of the desktop read them.
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.vellantorium.Vellantorium.metainfo.xml" \
    >"$scratch/appstream.txt" 2>&1 || fail "appstreamcli validate: $(cat "$scratch/appstream.txt")"
desktop-file-validate "$root/usr/share/applications/vellantorium.desktop" || fail "desktop-file-validate"

# Lintian: no error (warnings are shown, not fatal).
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" >"$scratch/lintian.txt" 2>&1 ||
    fail "lintian: $(cat "$scratch/lintian.txt")"
cat "$scratch/lintian.txt"

if ((failures > 0)); then
    echo "0 passed, $failures failed" >&2
    exit 1
fi
echo "package test passed: $deb"
