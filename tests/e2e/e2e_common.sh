# Sourced by the end-to-end scripts: the program under test from the first
# argument, a scratch folder removed at the end, the program killed if it is
# still running then, and fail().
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
