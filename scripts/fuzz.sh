#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one for a short fixed time
# (the CTest tests labelled "fuzz"). Prints only CTest's summary line on success, the whole log
# on failure; a crashing input is kept under build-fuzz/fuzz/artifacts/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
mkdir -p "$build"
log="$build/fuzz.log"
: >"$log"

step() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "fuzz.sh: failed: $*" >&2
    exit 1
  fi
}

step env CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DQM_FUZZ=ON \
  -DQM_BUILD_SHELL=OFF -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF
step cmake --build "$build" --target fuzzers
step ctest --test-dir "$build" -L fuzz -j "$(nproc)" --output-on-failure
grep -E '^[0-9]+% tests passed' "$log" | tail -n 1
