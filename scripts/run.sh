#!/usr/bin/env bash
# Builds the program and runs one command through its dispatcher:
#   bash scripts/run.sh [command] [json-arguments]
# Without arguments it asks the match cache for a champion's build statistics.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target qm-command -j "$(nproc)"

if (($# == 0)); then set -- get_high_elo_builds '{"championId":"157"}'; fi
exec ./build/tools/qm-command/qm-command "$@"
