#!/usr/bin/env bash
# Builds the program and runs one command through its dispatcher:
#   bash scripts/run.sh [command] [json-arguments]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target qm-command -j "$(nproc)"

exec ./build/tools/qm-command/qm-command "${@:-get_high_elo_builds}" 
