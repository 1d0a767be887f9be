#!/usr/bin/env bash
# Runs every benchmark of a build made with -DQLM_BUILD_BENCH=ON and prints
# the tables: start-up, memory, idle CPU and saving (bench/qlm-bench), then
# the per-call costs (bench/qlm-bench-micro, Google Benchmark).
#
# The window figures are always taken on a private virtual X server without
# a window manager, even where a desktop is running: a desktop's window
# manager and compositor add delays and noise of their own, and the
# measurement watches top-level windows as direct children of the root.
#
# usage: bench/run.sh [build folder] [qlm-bench options...]
set -euo pipefail
build=${1:-build-bench}
shift || true
build=$(cd "$build" && pwd)
bench="$build/bench"
for program in qlm-bench qlm-bench-floor qlm-bench-micro; do
  [[ -x "$bench/$program" ]] || {
    echo "run.sh: $bench/$program is missing; configure with -DQLM_BUILD_BENCH=ON" >&2
    exit 2
  }
done

work="$build/bench-work"
mkdir -p "$work"

echo "== Machine"
echo "nproc: $(nproc)"
lscpu | grep -E '^(Model name|CPU\(s\)|Thread|Core|Socket|CPU max MHz|L2|L3)' || true
free -h | head -2
echo "file system of $work: $(df -T "$work" | awk 'NR==2 {print $2 " on " $1}')"
echo

xvfb-run --auto-servernum \
  --server-args="-screen 0 1280x1024x24 -nolisten tcp" \
  "$bench/qlm-bench" --work "$work" "$@"

echo "== Per call (Google Benchmark)"
"$bench/qlm-bench-micro" --benchmark_min_time=0.2
