#!/bin/sh
# Builds corvane's benchmarks in a Release build of their own and runs them,
# printing the figures: the frame work against the cost of copying a frame,
# the cost of its pieces, start-up and level loading (corvane_bench, dummy
# drivers); the paced frame loop in-process (corvane_pacing); and the real
# binary's start-up and pacing under Xvfb (realgame.py).
#
#   bench/run.sh [Google Benchmark options, e.g. --benchmark_filter=Frame]
# CORVANE_BENCH_BUILD names the build directory (default build-bench),
# CORVANE_BENCH_FRAMES the number of paced frames (default 1000),
# CORVANE_BENCH_DATA a game data directory to use instead of the build's.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BENCH_BUILD:-$root/build-bench}
frames=${CORVANE_BENCH_FRAMES:-1000}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DCORVANE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target \
  corvane corvane_bench corvane_pacing corvane_benchdata_write corvane_preload corvane_wmclose
# The generated data gives realistic pictures; without it the benchmarks
# write a stand-in of the same sizes.
cmake --build "$build" -j"$(nproc)" --target corvane_data >/dev/null 2>&1 ||
  echo "(game data not generated: the benchmarks use their stand-in)"

echo
echo "== Frame work and its pieces (dummy drivers) =="
"$build/bench/corvane_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"

echo
echo "== Paced frame loop in-process (dummy drivers) =="
"$build/bench/corvane_pacing" --frames "$frames"

echo
echo "== The real game: start-up and pacing under Xvfb =="
CORVANE_BIN="$build/bin" \
CORVANE_DATA="$build/data" \
CORVANE_TESTS_BIN="$build/tests" \
CORVANE_PRELOAD="$build/tests/libcorvane_preload.so" \
CORVANE_BENCH_BIN="$build/bench" \
PYTHONPATH="$root/tests/support" PYTHONDONTWRITEBYTECODE=1 \
  python3 "$root/bench/realgame.py" --frames "$frames"
