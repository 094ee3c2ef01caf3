#!/usr/bin/env bash
# Start-up time to the first painted frame and peak resident memory of the
# program beside a bare Qt window, measured the same way in one run on a
# virtual display. Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: startup.sh BUILD_DIR [RUNS]}
build=$(cd "$build" && pwd)  # the runs happen in a folder of their own
runs=${2:-15}
program=$build/ui/shell/vellantorium
bare=$build/bench/bare_window
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A store of its own, so measuring never touches the user's preferences.
export XDG_CONFIG_HOME=$work/config

# One start: milliseconds to the end (which comes right after the first
# paint) and peak resident kilobytes.
measure() {
    local start end
    start=$(date +%s%N)
    VELLANTORIUM_QUIT_AFTER_FIRST_PAINT=1 /usr/bin/time -f %M -o rss.txt "$1" 2>/dev/null
    end=$(date +%s%N)
    echo "$(((end - start) / 1000000)) $(cat rss.txt)"
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

: >program.txt
: >bare.txt
for ((i = 0; i < runs; i++)); do  # alternated, so both see the same machine
    measure "$program" >>program.txt
    measure "$bare" >>bare.txt
done
p_ms=$(cut -d' ' -f1 program.txt | median)
b_ms=$(cut -d' ' -f1 bare.txt | median)
p_kb=$(cut -d' ' -f2 program.txt | median)
b_kb=$(cut -d' ' -f2 bare.txt | median)
awk -v runs="$runs" -v pm="$p_ms" -v bm="$b_ms" -v pk="$p_kb" -v bk="$b_kb" 'BEGIN {
    printf "median of %d starts    program   bare Qt window   ratio\n", runs
    printf "first paint (ms)    %8d   %14d   %5.2f\n", pm, bm, pm / bm
    printf "peak memory (MB)    %8.1f   %14.1f   %5.2f\n", pk / 1024, bk / 1024, pk / bk
}'
