#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Linux suites, then the
# Windows build and its suites under Wine. The closing lines are the Windows suites' ctest summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
bash scripts/check-format.sh

jobs="$(nproc)"
cmake -S . -B build -G Ninja -DQM_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
bash scripts/tidy.sh build

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# fuzzer for a short fixed time.
if [[ -f scripts/sanitize.sh ]]; then bash scripts/sanitize.sh; fi
if [[ -f scripts/fuzz.sh ]]; then bash scripts/fuzz.sh; fi

ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

# The Windows build (its libraries cached outside the clone after the first run) and its suites.
QM_WINDOWS_JOBS="$jobs" bash scripts/build-windows.sh
QM_WINDOWS_TEST_JOBS="$jobs" bash scripts/test-windows.sh --timeout 600
