#!/usr/bin/env bash
# The backtest window of the real program: a few spins make the log, F4 in
# the table window opens the window, Space on "Запустить" runs the log, and
# the curve is photographed. The log and the settings are left as they were.
# With SHOTS=DIR the screenshots are kept there.
# Usage: backtest_e2e.sh PROGRAM (under xvfb-run).
source "$(dirname "$0")/e2e_common.sh"
cd "$work"
use_scratch_store status-bar-hidden

start_program
for cell in "100 10" "100 100" "20 20" "100 10" "100 100" "100 10" "20 20" "100 100"; do
    # shellcheck disable=SC2086
    click_table $cell
done
[[ -s log.txt ]] || fail "no log to run"
before=$(md5sum log.txt)

open_side_window F4 Бэктест
shot backtest-before.png
blue() {
    local n
    n=$(convert "$1" -fill black +opaque "#2e6fb5" -fill white -opaque "#2e6fb5" -format "%[fx:mean*w*h]" info:)
    echo "${n%.*}"
}
# "Запустить" has the focus: Space runs the spins of log.txt.
xdotool windowfocus --sync "$side"
xdotool key space
# The run and its summary take a while on a busy machine: the curve is
# waited for, up to half a minute.
curve=0
for _ in $(seq 30); do
    sleep 1
    shot backtest-run.png
    # The curve of the score is drawn in its blue, across the chart.
    curve=$(blue backtest-run.png)
    ((curve > 300)) && break
done
compare -metric AE backtest-before.png backtest-run.png null: 2>diff.txt && fail "the run changed nothing in the window"
((curve > 300)) || fail "no curve in the screenshot ($curve blue pixels)"

# A run reads, and writes nothing of the folder.
[[ "$(md5sum log.txt)" == "$before" ]] || fail "the run changed log.txt"
[[ ! -e vellantoriumv2.cfg ]] || fail "the run wrote the settings"

# The table still takes spins with the window open.
xdotool windowfocus --sync "$wid"
click_table 100 10
[[ "$(md5sum log.txt)" != "$before" ]] || fail "the table took no spin"

xdotool windowfocus --sync "$wid"
xdotool key --delay 120 alt Return  # "Exit"
expect_clean_exit
echo "ok"
