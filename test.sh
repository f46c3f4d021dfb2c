#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   ./test.sh             all tests
#   ./test.sh -L unit     one group (labels: unit data e2e robust fuzz)
# Extra arguments go to ctest. With CI=true warnings are errors.
set -eu
corvane_root="$(cd "$(dirname "$0")" && pwd)"
. "$corvane_root/tools/deps.sh"

options=""
if [ "${CI:-}" = true ]; then
  options="-DCORVANE_WERROR=ON"
fi

corvane_deps test
corvane_build "$corvane_root/build" $options
ctest --test-dir "$corvane_root/build" --output-on-failure -j "$(nproc)" "$@"
