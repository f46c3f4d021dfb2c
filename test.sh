#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             all tests
#   ./test.sh -L unit     one group (labels: unit data e2e robust fuzz)
# With CI=true it also runs the suite again on SDL 1.2's compatibility
# library where classic SDL 1.2 is the system's (Debian 12), then in
# build-asan (AddressSanitizer and UndefinedBehaviorSanitizer), and the fuzz
# targets in build-fuzz (clang).
# Extra arguments go to ctest. With CI=true warnings are errors.
set -eu
corvane_root="$(cd "$(dirname "$0")" && pwd)"
. "$corvane_root/tools/deps.sh"

options=""
packages=test
if [ "${CI:-}" = true ]; then
  options="-DCORVANE_WERROR=ON"
  packages=ci
fi

corvane_deps $packages

# The first run is on the system's SDL 1.2, whatever LD_LIBRARY_PATH says:
# the compatibility library's directory is taken out of it here (the second
# run puts it first).
compat_dir="$(corvane_compat_dir)"
if [ -n "$compat_dir" ] && [ -n "${LD_LIBRARY_PATH:-}" ]; then
  compat_real="$(readlink -f "$compat_dir")"
  kept=()
  IFS=: read -r -a entries <<<"$LD_LIBRARY_PATH"
  for entry in "${entries[@]}"; do
    if [ -z "$entry" ] || [ "$(readlink -f "$entry")" != "$compat_real" ]; then
      kept+=("$entry")
    fi
  done
  if [ "${#kept[@]}" -ne "${#entries[@]}" ]; then
    echo "== Running without $compat_dir in LD_LIBRARY_PATH, on the system's SDL 1.2"
    if [ "${#kept[@]}" -gt 0 ]; then
      LD_LIBRARY_PATH="$(IFS=:; echo "${kept[*]}")"
      export LD_LIBRARY_PATH
    else
      unset LD_LIBRARY_PATH
    fi
  fi
fi

corvane_build "$corvane_root/build" $options -DBUILD_TESTING=ON -DCORVANE_BENCHMARKS=ON
probe="$corvane_root/build/tests/corvane_preload_probe"
system_sdl="$("$probe" version)"
echo "== Running the tests on $system_sdl"
ctest --test-dir "$corvane_root/build" --output-on-failure -j "$(nproc)" "$@"

if [ "${CI:-}" = true ]; then
  # Every test again on SDL 1.2's compatibility library (SDL 1.2's API over
  # SDL 2, the SDL 1.2 of Debian 13, Fedora and Arch), which Debian 12
  # installs beside classic SDL: the same programs, loaded with it.
  compat_sdl=""
  if [ -n "$compat_dir" ]; then
    compat_sdl="$(LD_LIBRARY_PATH="$compat_dir" "$probe" version)"
  fi
  if [ -n "$compat_sdl" ] && [ "$compat_sdl" != "$system_sdl" ]; then
    echo "== Running the tests again on the $compat_sdl (LD_LIBRARY_PATH=$compat_dir)"
    LD_LIBRARY_PATH="$compat_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
      ctest --test-dir "$corvane_root/build" --output-on-failure -j "$(nproc)" "$@"
  else
    echo "== No second run: $system_sdl is this system's only SDL 1.2, and the tests ran on it"
  fi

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
