#!/usr/bin/env bash
# Runs each fuzz target for a given time, one after the other.
#   tools/fuzz/run-fuzzers.sh <build folder> <seconds per target> [target...]
# The committed seeds in tools/fuzz/corpus/<target> are read; what a run
# learns goes to <build folder>/fuzz-corpus/<target>, so that the next run
# starts from there, and an input that breaks a property or crashes is
# written to <build folder>/fuzz-findings/. Fails when any target finds one.
set -euo pipefail

build=${1:?usage: run-fuzzers.sh <build folder> <seconds> [target...]}
seconds=${2:?usage: run-fuzzers.sh <build folder> <seconds> [target...]}
shift 2
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(settings_reader settings_save key_names)

here=$(cd "$(dirname "$0")" && pwd)
findings="$build/fuzz-findings"
mkdir -p "$findings"
failed=()
for target in "${targets[@]}"; do
  fuzzer="$build/tools/fuzz/${target}_fuzzer"
  corpus="$build/fuzz-corpus/$target"
  log="$build/fuzz-$target.log"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s (log: $log)"
  status=0
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -dict="$here/settings.dict" -artifact_prefix="$findings/$target-" \
    "$corpus" "$here/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz: $target: ${runs:-?} runs, ${per_second:-?} per second"
  if [[ $status -ne 0 ]]; then
    grep -E "PROPERTY BROKEN|ERROR:|SUMMARY:" "$log" | head -5 || true
    failed+=("$target")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: findings in ${failed[*]}; inputs in $findings" >&2
  exit 1
fi
