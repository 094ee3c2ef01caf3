#!/usr/bin/env bash
# The Slurm job array example for real: a private single-node Slurm with its
# own munge, everything in a temporary folder, the array submitted, its
# shards merged and compared with the same run on one machine.
# usage: runs_slurm_e2e.sh TOOL SBATCH_SCRIPT
# A missing program fails (tools/install-deps.sh installs them); exits 77
# (skipped) only where the daemons cannot be started here.
set -euo pipefail

tool=$1
script=$2
skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}

for program in munged slurmctld slurmd sbatch sinfo scontrol; do
    command -v "$program" >/dev/null || {
        echo "FAIL: $program is not installed (slurm-wlm, munge: run tools/install-deps.sh)" >&2
        exit 1
    }
done
[[ $(id -u) -eq 0 ]] || skip "a private Slurm runs its daemons as root, and this is not root"

work=$(mktemp -d /tmp/vt-slurm.XXXXXX)
chmod 711 "$work"
stop() {
    for pid in "$work"/slurmd.pid "$work"/slurmctld.pid "$work"/munged.pid; do
        [[ -s $pid ]] && kill "$(cat "$pid")" 2>/dev/null || true
    done
    sleep 1
    for pid in "$work"/slurmd.pid "$work"/slurmctld.pid "$work"/munged.pid; do
        [[ -s $pid ]] && kill -9 "$(cat "$pid")" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT
logs() {
    for log in "$work"/*.log; do
        echo "--- $log" >&2
        tail -n 20 "$log" >&2 || true
    done
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# munge with its own key, socket and files.
dd if=/dev/urandom of="$work/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge.key"
munged --force --key-file="$work/munge.key" --socket="$work/munge.socket" --pid-file="$work/munged.pid" \
    --log-file="$work/munged.log" --seed-file="$work/munged.seed" ||
    { logs; skip "munged cannot start here"; }

host=$(hostname)
mkdir -p "$work/state" "$work/spool" "$work/job"
cat >"$work/slurm.conf" <<CONF
ClusterName=vellantorium
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge.socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
NodeName=$host CPUs=2 State=UNKNOWN
PartitionName=runs Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf

slurmctld || { logs; skip "slurmctld cannot start here"; }
slurmd || { logs; skip "slurmd cannot start here"; }
ready=
for _ in $(seq 1 60); do
    if [[ $(sinfo -h -o %t 2>/dev/null) == idle* ]]; then
        ready=yes
        break
    fi
    sleep 0.5
done
[[ -n $ready ]] || { logs; skip "the Slurm node did not come up"; }
echo "Slurm is up on $host" >&2

# Two configurations of a sweep, so the shards carry more than one.
cd "$work/job"
printf 'grid category=0 threshold=2|5 progression=1,2,4,Q\n' >sweep.txt
runs=10 spins=3000 seed=77
timeout 240 sbatch --wait --array=0-3 --chdir="$work/job" \
    --export=ALL,RUNS=$runs,SPINS=$spins,SEED=$seed,SWEEP=sweep.txt,BANKROLL=40,REPLAY=$tool \
    "$script" || { logs; cat runs-*.log >&2 || true; echo "FAIL: the array job failed" >&2; exit 1; }

ls shards/shard-{0,1,2,3}.jsonl >/dev/null
common=(--runs $runs --random $spins --seed $seed --sweep sweep.txt --bankroll 40)
for form in text json; do
    flag=()
    [[ $form == json ]] && flag=(--json)
    "$tool" --merge shards/shard-*.jsonl "${flag[@]}" --runs-csv merged.csv >merged.$form
    "$tool" --dir . "${common[@]}" --threads 2 "${flag[@]}" --runs-csv single.csv >single.$form
    cmp merged.$form single.$form || { diff merged.$form single.$form >&2; echo "FAIL: merged $form report differs" >&2; exit 1; }
    cmp merged.csv single.csv || { echo "FAIL: merged sessions file differs" >&2; exit 1; }
done
grep -q "Risk over $runs sessions" merged.text
echo "OK: 4 Slurm array tasks merged into the single run's report" >&2
