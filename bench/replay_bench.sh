#!/usr/bin/env bash
# Whole-process bench of vellantorium-replay: random spins under full load
# (every category on, "Max" = the number of bets, thresholds 1, a progression
# of eight stakes, 100 custom groups of six numbers), without a log. Reports
# the wall time and the peak resident memory of the process, for N spins and
# for a tenth of them, so that memory growing with N would show.
#
#   bench/replay_bench.sh [TOOL] [SPINS]
#
# TOOL defaults to build/release/tools/replay/vellantorium-replay (build it
# with: cmake --preset release && cmake --build --preset release --target
# vellantorium-replay). SPINS defaults to 1000000.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${1:-build/release/tools/replay/vellantorium-replay}
spins=${2:-1000000}
[[ -x "$tool" ]] || { echo "no tool at $tool" >&2; exit 1; }
command -v python3 > /dev/null || { echo "python3 is needed to write the configuration" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The configuration file of the full load.
python3 bench/full_load_config.py "$work/vellantoriumv2.cfg"

run() {
    local count=$1
    shift
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$tool" --dir "$work" --no-log --random "$count" --seed 1 \
        --summary "$@" > "$work/summary"
    read -r seconds user system kilobytes < "$work/time"
    printf '%9d spins %-12s %6.2f s wall  %6.2f s cpu  %6.1f MB peak resident\n' "$count" "${label}" "$seconds" \
        "$(echo "$user + $system" | bc -l)" "$(echo "$kilobytes / 1024" | bc -l)"
}

echo "vellantorium-replay, full load, --no-log: $tool"
# Other work on the machine shows in the wall time; the cpu time is the process's own.
[[ -r /proc/loadavg ]] && echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
label="(Version 2)"
run $((spins / 10))
run "$spins"
grep -E 'stakes|wins|final score' "$work/summary" | sed 's/^/    /'
printf 'version 1\n' > "$work/version1.txt"
label="(Version 1)"
run "$spins" "$work/version1.txt"
grep -E 'stakes|wins|final score' "$work/summary" | sed 's/^/    /'
# The harder load: no bet taken off by a win, Fibonacci stakes, random groups.
python3 bench/full_load_config.py "$work/vellantoriumv2.cfg" --fibonacci
label="(Fibonacci)"
run "$spins" "$work/version1.txt"
grep -E 'stakes|wins|final score' "$work/summary" | sed 's/^/    /'
