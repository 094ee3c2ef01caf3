#!/usr/bin/env bash
# Whole-process bench of a backtest in the window against the same run of
# vellantorium-replay: random spins under full load (bench/full_load_config.py),
# the same seed, no log. Each is run three times; the best wall time of each
# is compared. The window's own run time (from "Запустить" to the curve drawn)
# and how often its progress bar was repainted during the run are printed too.
# The two summaries must be the same, or the bench fails. Other work on the
# machine shows in the wall time; the cpu time is the process's own (the
# window's includes its user-interface thread).
#
#   bench/backtest_bench.sh [BUILD] [SPINS]
#
# BUILD defaults to build/release (cmake --preset release && cmake --build
# --preset release --target vellantorium-replay backtest_window_run). SPINS
# defaults to 1000000.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
spins=${2:-1000000}
tool=$build/tools/replay/vellantorium-replay
window=$build/bench/backtest_window_run
for program in "$tool" "$window"; do
    [[ -x "$program" ]] || { echo "no program at $program" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/full_load_config.py "$work/vellantoriumv2.cfg"

best() {
    local name=$1
    shift
    local bestWall=
    for _ in 1 2 3; do
        /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" > "$work/$name.out" 2> "$work/$name.err"
        read -r seconds user system kilobytes < "$work/time"
        if [[ -z "$bestWall" ]] || (($(echo "$seconds < $bestWall" | bc -l))); then
            bestWall=$seconds
            bestCpu=$(echo "$user + $system" | bc -l)
            bestMemory=$kilobytes
            cp "$work/$name.err" "$work/$name.best.err"
        fi
    done
    printf '%-8s %6.2f s wall (best of 3)  %6.2f s cpu  %6.1f MB peak resident\n' "$name" "$bestWall" \
        "$bestCpu" "$(echo "$bestMemory / 1024" | bc -l)" >&2
    echo "$bestWall"
}

echo "$spins random spins, full load, seed 7, no log" >&2
[[ -r /proc/loadavg ]] && echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores" >&2
toolWall=$(best tool "$tool" --dir "$work" --no-log --random "$spins" --seed 7 --summary)
windowWall=$(best window "$window" "$work" "$spins" 7)
sed 's/^/    /' "$work/window.best.err" >&2
cmp -s "$work/tool.out" "$work/window.out" || { echo "the summaries differ" >&2; diff "$work/tool.out" "$work/window.out" >&2; exit 1; }
ratio=$(echo "$windowWall / $toolWall" | bc -l)
printf 'window / tool: %.2f (at most 1.5 wanted)\n' "$ratio" >&2
(($(echo "$ratio <= 1.5" | bc -l))) || { echo "the window is too slow" >&2; exit 1; }
