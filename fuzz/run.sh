#!/usr/bin/env bash
# Builds the fuzz targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer),
# replays the committed seeds and fuzzes each reader of outside files (the two
# configuration layouts, a language pack's texts, templates, structure and
# table picture, the shards of a risk run and sweep files, the merge of shards,
# the limits file, the table rules) for a bounded time, and runs the tracker's settlement beside
# the plain reference of a spin. Exits non-zero on any crash, leak, hang or sanitizer report.
#
#   fuzz/run.sh --ci             180 seconds in all, shared by the targets
#   fuzz/run.sh --long SECONDS   SECONDS per target
#
# New inputs go to build/fuzz/fuzz-work/corpus-*, crashes to
# build/fuzz/fuzz-work/artifacts/; the committed seeds are never changed.
# A crash replays with: build/fuzz/fuzz/fuzz_current_config ARTIFACT
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
    --ci) total=180 ;;
    --long) seconds="${2:?usage: fuzz/run.sh --long SECONDS}" ;;
    *)
        echo "usage: fuzz/run.sh --ci | --long SECONDS" >&2
        exit 2
        ;;
esac

cmake --preset fuzz
cmake --build --preset fuzz -j2 --target fuzz_current_config fuzz_old_config fuzz_resource_texts fuzz_resource_pack fuzz_risk_inputs fuzz_merge_shards fuzz_limits_file fuzz_picture_runs fuzz_settlement fuzz_table_rules

bin=build/fuzz/fuzz
work=build/fuzz/fuzz-work
mkdir -p "$work/artifacts"

kinds=(current old resources pack risk merge limits picture settlement table)
[[ -n "${total:-}" ]] && seconds=$((total / ${#kinds[@]}))
for kind in "${kinds[@]}"; do
    target="$bin/fuzz_${kind}_config"
    [[ $kind == resources ]] && target="$bin/fuzz_resource_texts"
    [[ $kind == pack ]] && target="$bin/fuzz_resource_pack"
    [[ $kind == risk ]] && target="$bin/fuzz_risk_inputs"
    [[ $kind == merge ]] && target="$bin/fuzz_merge_shards"
    [[ $kind == limits ]] && target="$bin/fuzz_limits_file"
    [[ $kind == picture ]] && target="$bin/fuzz_picture_runs"
    [[ $kind == settlement ]] && target="$bin/fuzz_settlement"
    [[ $kind == table ]] && target="$bin/fuzz_table_rules"
    seeds="fuzz/corpus/$kind"
    corpus="$work/corpus-$kind"
    mkdir -p "$corpus"
    echo "== $target: replaying $seeds"
    "$target" -artifact_prefix="$work/artifacts/$kind-" "$seeds"/*
    echo "== $target: fuzzing for $seconds s"
    set +e
    "$target" -max_total_time="$seconds" -max_len=32768 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/$kind-" "$corpus" "$seeds" >"$work/$kind.log" 2>&1
    status=$?
    set -e
    grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|stat::number_of_executed_units|ERROR|SUMMARY" "$work/$kind.log" || true
    if [[ $status -ne 0 ]]; then
        echo "$(basename "$target") failed (exit $status); see $work/$kind.log" >&2
        exit "$status"
    fi
done
echo "fuzzing passed"
