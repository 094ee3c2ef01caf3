#!/usr/bin/env bash
# The real program on a virtual display: started in an empty folder, clicked
# with real pointer events, photographed, stopped, and its log read.
# Usage: table_window_e2e.sh PROGRAM (under xvfb-run).
source "$(dirname "$0")/e2e_common.sh"
cd "$work"
# A per-user store of its own, with the status bar hidden: the table then
# fills the frame below the menu bar.
use_scratch_store status-bar-hidden

# Without a display the program says so and ends.
if env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>no-display.txt; then
    fail "started without a display"
fi
grep -q "no display" no-display.txt || fail "no message without a display: $(cat no-display.txt)"

start_program
[[ "$WIDTH" == 672 && "$HEIGHT" -gt 284 && "$HEIGHT" -lt 340 ]] || fail "window is ${WIDTH}x${HEIGHT}"
click_table 100 10    # 6
click_table 100 100   # 4
click_table 20 20     # 0
click_table 630 10    # the column bet: nothing
sleep 0.5       # the signal thread's repaint
import -window "$wid" shot.png

convert shot.png -crop "672x284+0+$top" +repage shot.png  # the table window alone
pixel() { convert shot.png -format "%[pixel:p{$1,$2}]" info:; }
colours() { convert shot.png -crop "$1" +repage -format %c histogram:info:; }
[[ "$(pixel 24 60)" == "srgb(0,128,0)" ]] || fail "zero's felt is $(pixel 24 60)"
[[ "$(pixel 60 10)" == "srgb(255,0,0)" ]] || fail "3's field is $(pixel 60 10)"
[[ "$(pixel 20 200)" != "srgb(255,255,255)" && "$(pixel 20 200)" != "srgb(0,128,0)" ]] ||
    fail "the corner cell is drawn: $(pixel 20 200)"
# Three spins since 5 came: its counter is among the largest, green; zero's is 0, white.
colours 17x11+125+83 | grep -qi '#00FF00' || fail "5's counter is not green"
colours 17x11+29+131 | grep -qi '#00FF00' && fail "0's counter is green"
colours 17x11+29+131 | grep -qi '#FFFFFF' || fail "0's counter is not drawn"

kill -TERM "$pid"
expect_clean_exit

log=$(iconv -f windows-1251 -t utf-8 log.txt)
grep -q "^Начало сессии - " <<<"$log" || fail "no session header"
[[ $(grep -c "Дюжина" <<<"$log") == 2 ]] || fail "not two number lines"
grep -q "^ 6   Черное,  Четное, 1-18, 1 Дюжина, 3 Ряд - " <<<"$log" || fail "no line for 6"
grep -q "^ 0 - " <<<"$log" || fail "no line for 0"
grep -q "^Конец  сессии - " <<<"$log" || fail "the session did not end"
echo "table window end to end: passed"
