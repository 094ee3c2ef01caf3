#!/usr/bin/env bash
# The program's boxes and windows on a virtual display under a Russian system:
# the question about the two settings files, a save that cannot write its
# file, the settings dialog and the counter pop-up, each titled exactly with
# its own text. With SHOTS=DIR the screenshots of the boxes are kept there.
# Usage: messages_e2e.sh PROGRAM (under xvfb-run, with VT_TEST_LOCALES set).
source "$(dirname "$0")/e2e_common.sh"
cd "$work"
# A per-user store of its own, with the status bar hidden: the table then
# fills the frame below the menu bar.
use_scratch_store status-bar-hidden
unset LC_ALL LC_MESSAGES LANGUAGE

shot() {
    sleep 0.5
    import -window "$1" "$2"
    [[ -z "${SHOTS:-}" ]] || cp "$2" "$SHOTS/"
}
# The one visible window with exactly this title.
window() {
    local found
    found=$(find_window "^$1\$" 60)
    [[ -n "$found" ]] || fail "no window titled '$1': $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    echo "$found"
}

# Both settings files: the program asks which to load before its frame shows.
printf 'old' >vellantorium.config1
printf 'new' >vellantoriumv2.cfg
# Russian for the program only; the locale is made in the build tree
# (VT_TEST_LOCALES) where the system has none.
LOCPATH=${VT_TEST_LOCALES:-/usr/lib/locale} LANG=ru_RU.UTF-8 "$program" 2>stderr.txt &
pid=$!
box=$(window Vellantorium)
shot "$box" question.png
xdotool windowfocus --sync "$box"
xdotool key Escape  # "Нет"

frame=$(window 'Vellantorium ver 2\.1  \[https://vellantorium\.example\.org\]')
xdotool windowfocus --sync "$frame"

# The settings file made a folder: the save fails, the dialog closes all the
# same, and a box says the file was not written.
rm vellantoriumv2.cfg
mkdir vellantoriumv2.cfg
xdotool key Return
dialog=$(window 'Настройки')
xdotool windowfocus --sync "$dialog"
xdotool key Return  # "Сохранить"
box=$(window Vellantorium)
shot "$box" save-failed.png
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^Настройки$' >/dev/null && fail "the dialog stayed open"
[[ -d vellantoriumv2.cfg ]] || fail "the folder in the file's place is gone"

# The counter pop-up of a number.
xdotool windowfocus --sync "$frame"
eval "$(xdotool getwindowgeometry --shell "$frame")"
xdotool mousemove --window "$frame" 100 $((HEIGHT - 284 + 100)) click 3
window 'Счетчики невыпадений' >/dev/null

kill -TERM "$pid"
expect_clean_exit
