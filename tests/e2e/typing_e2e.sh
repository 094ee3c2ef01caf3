#!/usr/bin/env bash
# Spins typed on the keyboard against the same spins clicked: the real program
# twice on a virtual display, then the two logs and the two tables compared.
# Usage: typing_e2e.sh PROGRAM (under xvfb-run).
source "$(dirname "$0")/e2e_common.sh"
use_scratch_store status-bar-hidden

# Where number N is clicked on the table's picture.
click_number() {
    if [[ "$1" == 0 ]]; then
        click_table 20 20
    else
        click_table $((48 + 48 * (($1 - 1) / 3) + 24)) $((48 * (2 - ($1 - 1) % 3) + 24))
    fi
}

# The program in folder $1 until its table is photographed and it has ended:
# $1/table.png and $1/log.txt, times and dates left out.
finish() {
    sleep 0.5  # the signal thread's repaint
    import -window "$wid" shot.png
    convert shot.png -crop "672x284+0+$top" +repage table.png
    kill -TERM "$pid"
    expect_clean_exit
    iconv -f windows-1251 -t utf-8 log.txt | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}|[0-9]{2}:[0-9]{2}:[0-9]{4}//g' >log-plain.txt
}

mkdir "$work/clicked" "$work/typed"
cd "$work/clicked"
start_program
for n in 6 17 0 5 3 36 12; do click_number "$n"; done
finish

cd "$work/typed"
start_program
keys() {
    xdotool key --window "$wid" --delay 60 "$@"
    sleep 0.2
}
keys 6 Return
keys KP_1 KP_7 KP_Enter       # the numeric keypad
keys 0 Return
keys 4 0                      # 40 is refused and nothing stays typed
keys 2 BackSpace 5 Return     # corrected
keys 1 Escape 3 Return        # cleared, then typed anew
keys 3 6 Return
keys 0 1 2 BackSpace BackSpace 1 2 Return  # 012 is refused
finish

[[ $(grep -cE "^ ?[0-9]+ " "$work/clicked/log-plain.txt") == 7 ]] || fail "the clicks made no log: $(cat "$work/clicked/log-plain.txt")"
[[ "$(<"$work/clicked/log-plain.txt")" == "$(<"$work/typed/log-plain.txt")" ]] ||
    fail "the typed spins' log differs from the clicked ones': $(cat "$work/typed/log-plain.txt")"
differing=$(compare -metric AE "$work/clicked/table.png" "$work/typed/table.png" null: 2>&1 || true)
[[ "$differing" == 0 ]] || fail "the typed spins' table differs from the clicked ones' in $differing pixels"
echo "typing end to end: passed"
