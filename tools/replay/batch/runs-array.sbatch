#!/bin/bash
# The shards of one risk run as a Slurm job array: task I of M plays the
# sessions whose index is I modulo M. Submit from a folder that holds the
# configuration (and the sweep file, if any), then merge:
#
#   sbatch --array=0-3 --export=ALL,RUNS=10000,SPINS=1000,SEED=42 runs-array.sbatch
#   vellantorium-replay --merge shards/shard-*.jsonl
#
# Optional: SWEEP=sweep.txt, BANKROLL=500, REPLAY=/path/to/vellantorium-replay.
# Number the array from 0; every task must finish for the merge to accept the shards.
#SBATCH --job-name=vellantorium-runs
#SBATCH --cpus-per-task=1
#SBATCH --output=runs-%A_%a.log
set -euo pipefail

: "${RUNS:?set RUNS}" "${SPINS:?set SPINS}" "${SEED:?set SEED}"
replay=${REPLAY:-vellantorium-replay}
extra=()
[[ -n "${SWEEP:-}" ]] && extra+=(--sweep "$SWEEP")
[[ -n "${BANKROLL:-}" ]] && extra+=(--bankroll "$BANKROLL")

index=$SLURM_ARRAY_TASK_ID
count=$SLURM_ARRAY_TASK_COUNT
mkdir -p shards
# Written beside, then renamed: a task that dies leaves no half shard behind.
"$replay" --dir . --runs "$RUNS" --random "$SPINS" --seed "$SEED" \
    --threads "${SLURM_CPUS_PER_TASK:-1}" --shard "$index/$count" "${extra[@]}" \
    > "shards/shard-$index.jsonl.part"
mv "shards/shard-$index.jsonl.part" "shards/shard-$index.jsonl"
