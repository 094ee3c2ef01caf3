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

# The program's store in the scratch folder, never the user's ($store). With
# "status-bar-hidden" the status bar starts hidden, so the table sits right
# under the menu bar.
use_scratch_store() {
    export XDG_CONFIG_HOME=$work/config
    store=$XDG_CONFIG_HOME/"MFC local application"/Vellantorium.conf
    if [[ "${1:-}" == status-bar-hidden ]]; then
        mkdir -p "$(dirname "$store")"
        printf '[Workspace]\nShowStatusBar=0\n' >"$store"
    fi
}

# The first visible window whose title matches $1, waited for up to $2
# seconds; empty when none came. A window that goes while xdotool looks at it
# makes xdotool fail with an X error: then it looks again.
find_window() {
    local found="" end=$((SECONDS + $2))
    while ((SECONDS < end)); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
        [[ -n "$found" ]] && break
        sleep 0.2
    done
    echo "$found"
}

# Starts the program in the current folder and waits for its table window:
# $pid and the focused $wid, and $top, where the table starts below the menu
# bar (with the status bar hidden).
start_program() {
    "$program" 2>stderr.txt &
    pid=$!
    wid=$(find_window "${1:-^Vellantorium ver 2\.1}" 30)
    [[ -n "$wid" ]] || fail "no window"
    xdotool windowfocus --sync "$wid"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    top=$((HEIGHT - 284))
}

# A click at X Y of the table's own picture.
click_table() {
    xdotool mousemove --window "$wid" "$1" $(($2 + top)) click 1
    sleep 0.2
}

# Waits for the program to end, which it must do cleanly.
expect_clean_exit() {
    local status=0
    wait "$pid" || status=$?
    pid=
    [[ "$status" == 0 ]] || fail "the program ended with $status: $(cat stderr.txt)"
}

# Presses KEY in the table window and waits for the window titled TITLE that
# it opens beside the table, never in the table's place: $side.
open_side_window() {
    xdotool windowfocus --sync "$wid"
    xdotool key "$1"
    side=$(find_window "^$2" 20)
    [[ -n "$side" ]] || fail "$1 opened no window '$2'"
    [[ "$side" != "$wid" ]] || fail "'$2' took the table's window"
}

# A screenshot of the window opened beside the table, kept in $SHOTS if set.
shot() {
    sleep 0.6
    import -window "$side" "$1"
    [[ -z "${SHOTS:-}" ]] || cp "$1" "$SHOTS/"
}
