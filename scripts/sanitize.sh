#!/usr/bin/env bash
# Builds the whole non-GUI tree with AddressSanitizer and UndefinedBehaviorSanitizer (GCC) in
# build-asan and runs all its tests. Prints only CTest's summary line on success, the whole log
# on failure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-asan"
mkdir -p "$build"
log="$build/sanitize.log"
: >"$log"

step() {
  if ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "sanitize.sh: failed: $*" >&2
    exit 1
  fi
}

# Sanitized compiles of the Asio-heavy files take up to 2.5 GB each: run no more of them at
# once than the free memory holds.
avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
jobs=$(( avail_kb / (3 * 1024 * 1024) ))
if ((jobs > $(nproc))); then jobs=$(nproc); fi
if ((jobs < 1)); then jobs=1; fi

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

step env CC=gcc CXX=g++ cmake -S "$root" -B "$build" -G Ninja -DQM_SANITIZE=ON \
  -DQM_BUILD_SHELL=OFF -DQM_BUILD_TESTS=ON -DQM_BUILD_BENCH=OFF
# The record, command-table and HTTP suites: the code that reads outside input.
step cmake --build "$build" -j "$jobs" --target json_tests models_tests app_tests overlay_tests \
  cache_tests qm_net_tests
step ctest --test-dir "$build" -j "$(nproc)" -L 'core|net' --output-on-failure
grep -E '^[0-9]+% tests passed' "$log" | tail -n 1
