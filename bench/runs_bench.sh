#!/usr/bin/env bash
# Whole-process bench of vellantorium-replay --runs: the same 64 sessions of
# 100,000 random spins on one thread and on two, and the ratio of the wall
# times (the goal on a 2-core machine: at most 0.6). The configuration bets
# the dozens on a random threshold of 2 to 9 with a progression of five
# stakes. Peak resident memory is printed beside, with a run of a quarter of
# the sessions and a tenth of the spins, so memory growing with K or N would
# show.
#
#   bench/runs_bench.sh [TOOL] [RUNS] [SPINS]
#
# TOOL defaults to build/release/tools/replay/vellantorium-replay (build it
# with: cmake --preset release && cmake --build --preset release --target
# vellantorium-replay).
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${1:-build/release/tools/replay/vellantorium-replay}
runs=${2:-64}
spins=${3:-100000}
[[ -x "$tool" ]] || { echo "no tool at $tool" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'grid category=3 threshold=2-9 progression=1,2,3,5,8,Q\n' > "$work/sweep.txt"

# Prints "WALL CPU MB" of one run.
measure() {
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$tool" --dir "$work" --sweep "$work/sweep.txt" --seed 1 \
        --json "$@" > "$work/report.$$"
    read -r seconds user system kilobytes < "$work/time"
    echo "$seconds $(echo "$user + $system" | bc -l) $(echo "scale=1; $kilobytes / 1024" | bc -l)"
}

echo "vellantorium-replay --runs $runs --random $spins: $tool"
# Other work on the machine shows in the wall time; the cpu time is the process's own.
[[ -r /proc/loadavg ]] && echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
read -r wall1 cpu1 mb1 < <(measure --runs "$runs" --random "$spins" --threads 1)
cp "$work/report.$$" "$work/one.json"
read -r wall2 cpu2 mb2 < <(measure --runs "$runs" --random "$spins" --threads 2)
cmp -s "$work/report.$$" "$work/one.json" || { echo "the reports of 1 and 2 threads differ" >&2; exit 1; }
read -r wall3 _ mb3 < <(measure --runs $((runs / 4 > 0 ? runs / 4 : 1)) --random $((spins / 10 > 0 ? spins / 10 : 1)) \
    --threads 2)
printf '  --threads 1  %7.2f s wall  %7.2f s cpu  %6.1f MB peak resident\n' "$wall1" "$cpu1" "$mb1"
printf '  --threads 2  %7.2f s wall  %7.2f s cpu  %6.1f MB peak resident\n' "$wall2" "$cpu2" "$mb2"
printf '  ratio (2 threads / 1 thread, wall): %.2f\n' "$(echo "$wall2 / $wall1" | bc -l)"
printf '  a quarter of the sessions, a tenth of the spins: %.2f s wall, %.1f MB peak resident\n' "$wall3" "$mb3"
