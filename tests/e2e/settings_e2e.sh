#!/usr/bin/env bash
# The settings dialog in the real program: opened with Enter, dozens switched
# on, a custom group of three numbers added, saved with Enter. The file must
# hold them, and the same spins must then score differently from a run
# without the file.
# Usage: settings_e2e.sh PROGRAM (under xvfb-run).
source "$(dirname "$0")/e2e_common.sh"

# Pixels of a point given in the dialog's units: x * 6 / 4, y * 13 / 8.
px() { echo $(( ($1 * 6 + 2) / 4 )); }
py() { echo $(( ($1 * 13 + 4) / 8 )); }

start() {
    "$program" 2>stderr.txt &
    pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Vellantorium ver 2\.1' >/dev/null || fail "no window"
    sleep 0.5  # the frame may make its window again while it starts
    wid=$(xdotool search --onlyvisible --name '^Vellantorium ver 2\.1' | head -1)
    [[ -n "$wid" ]] || fail "no window"
    xdotool windowfocus --sync "$wid"
}
stop() {
    kill -TERM "$pid"
    expect_clean_exit
}
# Spins 1 and 20 move no even chance to its threshold of 2; with dozens on at
# threshold 1 a dozen is staked after the first.
spins() {
    # The table starts where zero's green felt does, below any menu bar.
    import -window "$wid" "$work/before.png"
    local top
    top=$(convert "$work/before.png" -crop 1x200+24+0 +repage txt:- |
          awk -F'[,:]' '/#008000/ && !found {print $2; found = 1}')
    [[ -n "$top" ]] || fail "no table in the window"
    xdotool mousemove --window "$wid" 60 $((top + 110)) click 1  # 1
    sleep 0.2
    xdotool mousemove --window "$wid" 360 $((top + 72)) click 1  # 20
    sleep 0.2
    xdotool mousemove --window "$wid" 400 $((top + 200))
    sleep 0.6
    import -window "$wid" "$1"
}

mkdir "$work/plain" "$work/set"

# Without settings: the reference picture.
cd "$work/plain"
start
spins "$work/plain.png"
stop

cd "$work/set"
start
xdotool key Return
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Настройки$' | head -1)
[[ -n "$dialog" ]] || fail "Enter opened no settings dialog"
xdotool windowfocus --sync "$dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[[ "$WIDTH" == 701 && "$HEIGHT" == 393 ]] || fail "the dialog is ${WIDTH}x${HEIGHT}"
click() {
    xdotool mousemove --window "$dialog" "$1" "$2" click 1
    sleep 0.15
}
# The category list has the focus on opening: down three to the dozens.
xdotool key Down Down Down
sleep 0.2
click "$(px 30)" "$(py 42)"  # "Вкл/Выкл"
import -window "$dialog" "$work/dozens.png"
# The custom groups: the list's last entry.
click "$(px 60)" "$(py 26)"
xdotool key End Return
sleep 0.2
click "$(px 153)" "$(py 106)"  # "+ Группа"
click "$(px 150)" "$(py 21)"; click "$(px 150)" $(( $(py 21) + 30 ))  # the first row, under the header
for n in 7 8 9; do
    click "$(px $((353 + 16 * ((n - 1) % 6) + 8)))" "$(py $((20 + 15 * ((n - 1) / 6) + 7)))"
done
import -window "$dialog" "$work/group.png"
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^Настройки$' >/dev/null && fail "Enter did not close the dialog"
xdotool windowfocus --sync "$wid"
spins "$work/set.png"
stop

# The file: 21,362 bytes and one group; dozens on; numbers 7, 8 and 9 in group 0.
cfg=vellantoriumv2.cfg
[[ -f $cfg ]] || fail "no configuration file"
[[ $(stat -c %s $cfg) == 21926 ]] || fail "the file has $(stat -c %s $cfg) bytes"
word() { od -An -t d4 -j "$1" -N 4 $cfg | tr -d ' '; }
[[ $(word $((70 + 576 * 3 + 4))) == 1 ]] || fail "dozens are not on"
[[ $(word $((70 + 576 * 10 + 20))) == 1 ]] || fail "not one group"
for n in 7 8 9; do
    row=$((6414 + 404 * n))
    [[ $(word $row) == 1 && $(word $((row + 4))) == 0 ]] || fail "number $n is not in group 0"
done
[[ $(word $((6414 + 404 * 10))) == 0 ]] || fail "number 10 is in a group"

# The same spins with the settings: only the score differs, in the fields row.
diff=$(convert "$work/plain.png" "$work/set.png" -compose difference -composite -trim -format "%w %h %X %Y" info: 2>/dev/null || true)
read -r dw dh dx dy <<<"$(tr -d '+' <<<"$diff")"
[[ -n "$dw" && "$dw" -gt 1 ]] || fail "the spins scored alike with and without the settings"
[[ "$dx" -ge 354 && $((dx + dw)) -le 451 ]] || fail "the pictures differ outside the score: $diff"
echo "settings end to end: passed"
