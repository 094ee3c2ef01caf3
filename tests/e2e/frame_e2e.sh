#!/usr/bin/env bash
# The whole program on a virtual display, driven through its menu with the
# keyboard: spins, undo, reset, a style, the status bar, English and back, and
# "Выход"; then the log and the per-user store are read. With SHOTS=DIR the
# screenshots of both languages are kept there.
# Usage: frame_e2e.sh PROGRAM (under xvfb-run).
source "$(dirname "$0")/e2e_common.sh"
cd "$work"
use_scratch_store

"$program" 2>stderr.txt &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vellantorium ver 2\.1  \[' | head -1)
[[ -n "$wid" ]] || fail "no window"
# The title is text 128 and nothing more: no program name appended.
title=$(xdotool getwindowname "$wid")
[[ "$title" == "Vellantorium ver 2.1  [https://vellantorium.example.org]" ]] || fail "the title is '$title'"
xdotool windowfocus --sync "$wid"
geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; }
geometry
[[ "$WIDTH" == 672 ]] || fail "window is ${WIDTH} wide"
shown_height=$HEIGHT

# The menu bar by keyboard: Alt takes it to "Выход", Right moves along it.
# Without a window manager a frame shown again has no focus until given it.
menu() {
    xdotool windowfocus --sync "$wid"
    xdotool key --delay 120 alt "$@"
    sleep 0.3
}
bar_item() {  # the n-th command on the bar, counted from 0
    local keys=()
    for ((i = 0; i < $1; i++)); do keys+=(Right); done
    menu "${keys[@]}" Return
}
status_bar() { menu Right Down Return; }  # "Вид" > "Строка состояния"
# The store is written when the program's event loop gets to it, which on a
# busy machine can be well after the menu closed: look again for a while.
stored() {
    local end=$((SECONDS + 15))
    until grep -q "$1" "$store" 2>/dev/null; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

status_bar
geometry
hidden_height=$HEIGHT
((hidden_height < shown_height)) || fail "hiding the status bar left the frame ${HEIGHT} high"
top=$((hidden_height - 284))  # the menu bar above the table
stored "ShowStatusBar=0" || fail "the hidden status bar was not stored"
status_bar
geometry
[[ "$HEIGHT" == "$shown_height" ]] || fail "the frame is $HEIGHT high with the status bar again"

click() {
    xdotool mousemove --window "$wid" "$1" $(($2 + top)) click 1
    sleep 0.2
}
shot() {
    sleep 0.5
    import -window "$wid" "$1"
    [[ -z "${SHOTS:-}" ]] || cp "$1" "$SHOTS/"
}
click 100 10    # 6
click 100 100   # 4
click 20 20     # 0
bar_item 4      # "Откат": the 0 goes
bar_item 3      # "Сброс": the session ends
click 60 10     # 3: a new session
menu Right Down Down Right Return  # "Вид" > "Вид приложения" > "Windows 2000"
stored "ApplicationLook=205" || fail "the style was not stored"
shot ru.png

bar_item 6      # "To English"
geometry
[[ "$HEIGHT" == "$shown_height" && "$WIDTH" == 672 ]] || fail "the switch made the frame ${WIDTH}x${HEIGHT}"
xdotool search --onlyvisible --name '^Vellantorium ver 2\.1  \[' >/dev/null || fail "the title changed"
stored "Language=1" || fail "English was not stored"
click 100 100   # 4, in English
shot en.png
bar_item 6      # back to Russian
stored "Language=0" || fail "Russian was not stored"
shot ru-again.png
menu Return     # "Выход"
expect_clean_exit

log=$(iconv -f windows-1251 -t utf-8 log.txt)
[[ $(grep -c "^Начало сессии - " <<<"$log") == 2 ]] || fail "not two Russian sessions: $log"
[[ $(grep -c "^Конец  сессии - " <<<"$log") == 2 ]] || fail "not two Russian session ends: $log"
grep -q "^ 0 - " <<<"$log" && fail "the undone 0 is still in the log"
grep -q "^ 6   Черное,  Четное, 1-18, 1 Дюжина, 3 Ряд - " <<<"$log" || fail "no line for 6"
grep -q "^ 3  Красное,Нечетное, 1-18, 1 Дюжина, 3 Ряд - " <<<"$log" || fail "no line for 3"
grep -q "^Session start - " <<<"$log" || fail "no English session"
grep -q "^ 4    Black,    Even, 1-18, 1 Dozen, 1 Column - " <<<"$log" || fail "no English line for 4"
grep -q "^Session end   - " <<<"$log" || fail "the English session did not end"
[[ $(tail -c 4 log.txt | od -An -tx1 | tr -d ' \n') == 0d0a0d0a ]] || fail "the log does not end in its empty lines"
# No settings were saved, so no configuration file was written.
[[ ! -e vellantoriumv2.cfg ]] || fail "a configuration file appeared"
for value in Language=0 ApplicationLook=205 ShowStatusBar=1; do
    grep -q "^$value\$" "$store" || fail "the store lacks $value: $(cat "$store")"
done
grep -qF 'WindowPlacement\ShowCmd=1' "$store" || fail "no placement stored: $(cat "$store")"
echo "frame end to end: passed"
