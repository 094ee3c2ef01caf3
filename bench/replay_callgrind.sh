#!/usr/bin/env bash
# Instructions per spin through the whole of vellantorium-replay (script line,
# fields, tracker) in the worst case: "Версия 1", every category on, "Max" at
# the number of bets, thresholds 1, a progression of eight stakes and 100
# custom groups of six numbers, nearly every bet staked on every spin. Counts
# a script of SPINS random numbers under callgrind, less the same run without
# the numbers, and divides by SPINS.
#
#   bench/replay_callgrind.sh [TOOL] [SPINS]
#
# TOOL defaults to build/release/tools/replay/vellantorium-replay; SPINS to 20000.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${1:-build/release/tools/replay/vellantorium-replay}
spins=${2:-20000}
[[ -x "$tool" ]] || { echo "no tool at $tool" >&2; exit 1; }
command -v valgrind > /dev/null || { echo "valgrind is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench/full_load_config.py "$work/vellantoriumv2.cfg"

printf 'version 1\n' > "$work/empty.txt"
python3 - "$spins" > "$work/spins.txt" <<'PY'
import random, sys
random.seed(1)
print("version 1")
for _ in range(int(sys.argv[1])):
    print(random.randrange(37))
PY

count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$tool" --dir "$work" --no-log "$1" \
        > /dev/null 2> "$work/log"
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$work/log"
}
empty=$(count "$work/empty.txt")
full=$(count "$work/spins.txt")
echo "instructions: ${full} with ${spins} spins, ${empty} without"
echo "per spin: $(( (full - empty) / spins ))"
