#!/usr/bin/env bash
# The statistics window of the real program: a few spins, F3 in the table
# window, the window found beside it and photographed in both languages.
# With SHOTS=DIR the screenshots are kept there.
# Usage: stats_e2e.sh PROGRAM (under xvfb-run).
source "$(dirname "$0")/e2e_common.sh"
cd "$work"
use_scratch_store status-bar-hidden

start_program
click_table 100 10    # 6
click_table 100 100   # 4
click_table 100 10    # 6
click_table 20 20     # 0
# The table keeps its window: the statistics one is another, not modal.
open_side_window F3 Статистика
shot stats-ru.png
eval "$(xdotool getwindowgeometry --shell "$side")"
[[ "$WIDTH" -ge 600 && "$HEIGHT" -ge 400 ]] || fail "the statistics window is ${WIDTH}x${HEIGHT}"
# The bars of the hits are drawn in their blue: 6 twice, 4 and 0 once.
blue=$(convert stats-ru.png -fill black +opaque "#2e6fb5" -fill white -opaque "#2e6fb5" -format "%[fx:mean*w*h]" info:)
((${blue%.*} > 200)) || fail "no bars of hits in the screenshot ($blue blue pixels)"

# A spin more while it is open: the table still takes clicks.
xdotool windowfocus --sync "$wid"
click_table 100 100   # 4
shot stats-ru-after.png
compare -metric AE stats-ru.png stats-ru-after.png null: 2>diff.txt && fail "the window did not follow the spin"

# In English: the title and texts switch with the program's language.
xdotool windowfocus --sync "$wid"
xdotool key --delay 120 alt Right Right Right Right Right Right Return  # "To English"
timeout 20 xdotool search --sync --onlyvisible --name '^Statistics' >/dev/null || fail "no English title"
shot stats-en.png

xdotool windowfocus --sync "$wid"
xdotool key --delay 120 alt Return  # "Exit"
expect_clean_exit
echo "ok"
