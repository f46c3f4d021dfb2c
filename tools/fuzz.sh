#!/usr/bin/env bash
# A fuzzing campaign, longer than the test suite's bounded run: builds the
# libFuzzer targets with clang in build-fuzz/ (as ./test.sh does with
# CI=true), then runs every target at once for SECONDS, WORKERS processes
# in all (default: one a core) shared evenly among the targets, each target
# as libFuzzer jobs (-jobs/-workers). New inputs go to a scratch corpus,
# build-fuzz/campaign/<target>/corpus/, never to the kept tests/fuzz/corpus/,
# which only seeds it; crashes go to build-fuzz/campaign/<target>/crashes/.
# Both are emptied when a campaign starts. Prints per target the runs, the
# time and every crash file written; exits 1 if there is one, or if a
# target's fuzzer failed without leaving one.
#
#   tools/fuzz.sh SECONDS [WORKERS]
set -eu

usage() {
  echo "usage: tools/fuzz.sh SECONDS [WORKERS]  (whole numbers, at least 1)" >&2
  exit 2
}

# A whole number of at least 1, printed in decimal (a leading 0 would make
# the shell's arithmetic read it as octal); otherwise the usage message.
# libFuzzer takes -max_total_time=0 as no limit, and -j 0 fails the build.
count_of() {
  case "$1" in
    '' | *[!0-9]*) usage ;;
  esac
  n=$((10#$1))
  [ "$n" -ge 1 ] || usage
  echo "$n"
}

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  usage
fi
seconds=$(count_of "$1")
workers=$(count_of "${2-$(nproc)}")

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
campaign=$build/campaign

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCORVANE_FUZZ=ON -DBUILD_TESTING=ON \
  -DCORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target corvane_fuzz -j "$workers" >/dev/null

targets=""
for dir in "$root"/tests/fuzz/corpus/*/; do
  targets="$targets $(basename "$dir")"
done
count=$(echo $targets | wc -w)
each=$((workers / count))
if [ "$each" -lt 1 ]; then
  each=1
fi

rm -rf "$campaign"
start=$(date +%s)
pids=""
for t in $targets; do
  mkdir -p "$campaign/$t/corpus" "$campaign/$t/crashes" "$campaign/$t/logs"
  # Each job writes its log (fuzz-<n>.log) to the working directory; the
  # target moves into a directory of its own, so the crash path is absolute.
  # libFuzzer exits non-zero on a crash, the one run that matters most, so
  # its status is kept rather than left to end the subshell (set -e) before
  # the time is written.
  (
    cd "$campaign/$t/logs"
    status=0
    ASAN_OPTIONS="allocator_may_return_null=1:detect_leaks=0" \
      "$build/tests/corvane_fuzz_$t" -jobs="$each" -workers="$each" -max_total_time="$seconds" \
      -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$campaign/$t/crashes/" \
      "$campaign/$t/corpus" "$root/tests/fuzz/corpus/$t" >"$campaign/$t/campaign.log" 2>&1 || status=$?
    echo $(($(date +%s) - start)) >"$campaign/$t/seconds"
    echo "$status" >"$campaign/$t/status"
  ) &
  pids="$pids $!"
done
echo "fuzzing$targets for $seconds s, $each workers each (logs in $campaign)"
for p in $pids; do
  wait "$p" || true
done

found=0
for t in $targets; do
  runs=0
  for log in "$campaign/$t"/logs/fuzz-*.log; do
    [ -f "$log" ] || continue
    # A job's executions: its final figure, or its last status line when
    # it stopped at a crash.
    n=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
    if [ -z "$n" ]; then
      n=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1)
    fi
    runs=$((runs + ${n:-0}))
  done
  # crash-, timeout-, oom- or leak- files; a slow unit is no fault
  crashes=$(find "$campaign/$t/crashes" -type f ! -name 'slow-unit-*' | sort)
  echo "$t: $runs runs in $(cat "$campaign/$t/seconds") s, $each workers, new corpus inputs: $(find "$campaign/$t/corpus" -type f | wc -l)"
  status=$(cat "$campaign/$t/status")
  if [ -n "$crashes" ]; then
    found=1
    echo "$crashes" | sed 's/^/  crash: /'
  elif [ "$status" != 0 ]; then
    found=1
    echo "  no crash file, but the fuzzer exited with status $status (see $campaign/$t/campaign.log)"
  else
    echo "  no crash"
  fi
done
exit $found
