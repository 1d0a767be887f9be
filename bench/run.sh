#!/usr/bin/env bash
# Runs every benchmark of a build made with -DQLM_BUILD_BENCH=ON and prints
# the tables: start-up, memory, idle CPU and saving (bench/qlm-bench), then
# the per-call costs (bench/qlm-bench-micro, Google Benchmark). Where the
# Windows build beside it ($BENCH_WINDOWS_BUILD, else the build folder's name
# with -windows added) holds the Windows program and its floor (configured
# with -DQLM_BUILD_BENCH=ON; make bench builds both), their start-up and
# memory are measured under Wine too.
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

windows=()
windows_build=${BENCH_WINDOWS_BUILD:-$build-windows}
if [[ -f $windows_build/quillmoor-launcher.exe &&
      -f $windows_build/bench/qlm-bench-floor-win32.exe ]]; then
  windows_build=$(cd "$windows_build" && pwd)
  # Debian's wine64 package puts the loader and its server in /usr/lib/wine.
  wine=/usr/lib/wine/wine64
  [[ -x $wine ]] || wine=$(command -v wine64 || echo wine64)
  windows=(--windows-launcher "$windows_build/quillmoor-launcher.exe"
           --windows-floor "$windows_build/bench/qlm-bench-floor-win32.exe"
           --wine "$wine")
fi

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
  "$bench/qlm-bench" --work "$work" "${windows[@]}" "$@"

echo "== Per call (Google Benchmark)"
"$bench/qlm-bench-micro" --benchmark_min_time=0.2
