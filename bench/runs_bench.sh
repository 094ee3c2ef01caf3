#!/usr/bin/env bash
# Whole-process bench of vellantorium-replay --runs: the same 64 sessions of
# 100,000 random spins on one thread and on two, and the ratio of the wall
# times (the goal on a 2-core machine: at most 0.6). The configuration bets
# the dozens on a random threshold of 2 to 9 with a progression of five
# stakes. Peak resident memory is printed beside, with a run of a quarter of
# the sessions and a tenth of the spins, so memory growing with K or N would
# show.
#
# Then three configurations on one thread, each with --runs 10000 --random
# 5000 (CONFIG_RUNS and CONFIG_SPINS change them): the default one (no
# settings file), the full load (bench/full_load_config.py), and a doubling
# progression on red/black alone ("Max" 1, threshold 1, no reset on zero,
# take off all, 1,2,4,...,16384,Q). With BASE, an older build of the tool, each
# of these runs once with BASE and once with TOOL in turn, pinned to one core,
# and the two reports must be byte for byte the same.
#
#   bench/runs_bench.sh [TOOL] [RUNS] [SPINS] [BASE]
#
# TOOL defaults to build/release/tools/replay/vellantorium-replay (build it
# with: cmake --preset release && cmake --build --preset release --target
# vellantorium-replay).
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${1:-build/release/tools/replay/vellantorium-replay}
runs=${2:-64}
spins=${3:-100000}
base=${4:-}
config_runs=${CONFIG_RUNS:-10000}
config_spins=${CONFIG_SPINS:-5000}
[[ -x "$tool" ]] || { echo "no tool at $tool" >&2; exit 1; }
[[ -z "$base" || -x "$base" ]] || { echo "no tool at $base" >&2; exit 1; }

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

# The settings file of red/black alone, byte by byte as the layout says.
write_red_black() {
    python3 - "$1" <<'PY'
import struct, sys
stakes = [1 << i for i in range(15)] + [-1]  # "1,2,4,...,16384,Q"
progression = struct.pack("<ii256h", len(stakes) - 1, len(stakes), *(stakes + [0] * (256 - len(stakes))))
counts = [2, 2, 2, 3, 3, 11, 22, 12, 57, 37, 0]
payouts = [2, 2, 2, 3, 3, 6, 9, 12, 18, 36, 36]
widths = [2, 2, 2, 2, 2, 3, 5, 2, 5, 2, 101]
out = bytearray("Vellantorium ver 2.x конфигурация".encode("utf-16-le")) + struct.pack("<i", 0)
for k in range(11):
    on = 1 if k == 0 else 0
    # index, enabled, takeOffAll, resetOnZero, soundSignal, itemCount, payout,
    # maxBets, width, two references; randomThreshold, threshold1, threshold2
    out += struct.pack("<11i", k, on, 1, 0, 0, counts[k], payouts[k], 1, widths[k], 0, 0)
    out += struct.pack("<3i", 0, 1, 1) + progression
out += struct.pack("<i", 0)  # no group table
open(sys.argv[1], "wb").write(out)
PY
}

# Prints "WALL CPU MB" of one run of the tool $1 in the folder $2, pinned to one core.
measure_config() {
    local run_tool=$1 folder=$2 out=$3
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" taskset -c 1 "$run_tool" --dir "$folder" --seed 1 --json \
        --runs "$config_runs" --random "$config_spins" --threads 1 > "$out"
    read -r seconds user system kilobytes < "$work/time"
    echo "$seconds $(echo "$user + $system" | bc -l) $(echo "scale=1; $kilobytes / 1024" | bc -l)"
}

echo "one thread, --runs $config_runs --random $config_spins, each configuration${base:+ (BASE: $base)}"
mkdir -p "$work/default" "$work/full" "$work/redblack"
bench/full_load_config.py "$work/full/vellantoriumv2.cfg"
write_red_black "$work/redblack/vellantoriumv2.cfg"
for config in default full redblack; do
    read -r wall cpu mb < <(measure_config "$tool" "$work/$config" "$work/$config.json")
    printf '  %-9s  tool %7.2f s wall  %7.2f s cpu  %6.1f MB' "$config" "$wall" "$cpu" "$mb"
    if [[ -n "$base" ]]; then
        read -r bwall bcpu bmb < <(measure_config "$base" "$work/$config" "$work/$config.base.json")
        cmp -s "$work/$config.json" "$work/$config.base.json" || { echo; echo "the reports of $config differ" >&2; exit 1; }
        printf '   base %7.2f s wall  %7.2f s cpu  %6.1f MB   base/tool (cpu) %.2f' "$bwall" "$bcpu" "$bmb" \
            "$(echo "$bcpu / $cpu" | bc -l)"
    fi
    echo
done
