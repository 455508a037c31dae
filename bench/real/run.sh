#!/usr/bin/env bash
# The figures of the README's Performance table that are taken in the program's own engine, in
# one run, each beside its engine floor from the same run: every view and dialog at rest, cold
# start and memory, the HUD over a running game, and the replay's and live screen's figures where
# their benchmarks exist. Each piece gets an X server of its own (xvfb-run): the rest figures a
# double-width one, so the program's window and the floor's stand side by side.
# usage: bench/real/run.sh [build folder] [seconds per rest run] [rest runs]
# Needs the targets quillmere_test_drive, quillmere_test_console, peers and bench_clock_floor.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-15}"
runs="${3:-3}"
export QM_DRIVE_APP="$build/tests/real_app/quillmere_test_drive"
export QM_DRIVE_PEERS="$build/tests/peers/peers"
export QM_BENCH_FLOOR="$build/bench/overlay/bench_clock_floor"
console="$build/src/main/quillmere_test_console"
for binary in "$QM_DRIVE_APP" "$QM_DRIVE_PEERS" "$QM_BENCH_FLOOR" "$console"; do
  [[ -x "$binary" ]] || { echo "no program at $binary (build it first)" >&2; exit 2; }
done

wide=(xvfb-run -a -s "-screen 0 3840x1080x24")
one=(xvfb-run -a -s "-screen 0 1920x1080x24")

echo "== machine: $(nproc) cores, $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== views and dialogs at rest"
"${wide[@]}" node "$root/bench/real/rest.mjs" "$seconds" "$runs"
echo "== cold start and memory"
env -u DISPLAY bash "$root/bench/shell/startup_memory.sh" "$console" 5 "$QM_BENCH_FLOOR"
for piece in replay live; do
  if [[ -f "$root/bench/real/$piece.mjs" ]]; then
    echo "== $piece"
    "${wide[@]}" node "$root/bench/real/$piece.mjs"
  fi
done
echo "== HUD over a running game, and its floor"
"${one[@]}" node "$root/bench/overlay/hud.mjs" 60 1 1
env -u DISPLAY bash "$root/bench/overlay/clock_floor.sh" "$QM_BENCH_FLOOR" 60
echo "== load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
