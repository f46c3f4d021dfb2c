#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             all tests
#   ./test.sh -L unit     one group (labels: unit data e2e robust fuzz)
# With CI=true it also runs the suite in build-asan (AddressSanitizer and
# UndefinedBehaviorSanitizer) and the fuzz targets in build-fuzz (clang).
# Extra arguments go to ctest. With CI=true warnings are errors.
set -eu
corvane_root="$(cd "$(dirname "$0")" && pwd)"
. "$corvane_root/tools/deps.sh"

options=""
if [ "${CI:-}" = true ]; then
  options="-DCORVANE_WERROR=ON"
fi

corvane_deps test
corvane_build "$corvane_root/build" $options -DBUILD_TESTING=ON -DCORVANE_BENCHMARKS=ON
echo "== Running the tests"
ctest --test-dir "$corvane_root/build" --output-on-failure -j "$(nproc)" "$@"

if [ "${CI:-}" = true ]; then
  # The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
  # The test preloads come before the sanitizer's run-time in the load order,
  # which it accepts when told; pictures or sounds that claim gigabytes must
  # get the null pointer the libraries test for, as they do without it.
  # Leak reports stay off: sprites' frame arrays are never freed by design
  # (no destructors) and SDL_mixer keeps a buffer; the soak checks growth.
  corvane_build "$corvane_root/build-asan" $options -DCORVANE_SANITIZE=ON \
    -DBUILD_TESTING=ON -DCORVANE_BENCHMARKS=OFF
  ASAN_OPTIONS="verify_asan_link_order=0:allocator_may_return_null=1:detect_leaks=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir "$corvane_root/build-asan" --output-on-failure -j "$(nproc)" "$@"

  # The libFuzzer targets, built with clang, each run for a bounded time.
  CC=clang CXX=clang++ cmake -S "$corvane_root" -B "$corvane_root/build-fuzz" $options \
    -DCORVANE_FUZZ=ON -DBUILD_TESTING=ON -DCORVANE_BENCHMARKS=OFF
  cmake --build "$corvane_root/build-fuzz" --target corvane_fuzz -j "$(nproc)"
  ctest --test-dir "$corvane_root/build-fuzz" --output-on-failure -j "$(nproc)" -L fuzz
fi
