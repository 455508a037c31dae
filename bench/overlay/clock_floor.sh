#!/usr/bin/env bash
# The floor under the HUD's CPU figure: `bench_clock_floor` (a bare transparent web view that
# only writes a clock text once a second, none of the program's code) shown over a full-screen
# game stand-in that holds the focus, as `hud.mjs` shows the HUD. Prints the CPU share of its
# process tree over a period, per process and in all.
# usage: bench/overlay/clock_floor.sh [path/to/bench_clock_floor] [seconds] [width height]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
binary="${1:-$root/build/bench/overlay/bench_clock_floor}"
seconds="${2:-60}"
size=("${@:3}")
[[ -x "$binary" ]] || { echo "no program at $binary (build the bench_clock_floor target)" >&2; exit 2; }
for tool in xdotool xmessage; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$binary" "$seconds" "${size[@]}"
fi

# shellcheck source=../lib/process_tree.sh
source "$root/bench/lib/process_tree.sh"

ticks_of() { awk '{print $14 + $15}' /proc/"$1"/stat 2>/dev/null || echo 0; }

xmessage -geometry 1920x1080+0+0 -title "game stand-in" "in game" &
game=$!
"$binary" "${size[@]}" 2>/dev/null &
pid=$!
trap 'kill "$pid" "$game" 2>/dev/null || true' EXIT

wait_for_window() {  # the window's id, once it is mapped (a deadline, not a number of tries)
  local deadline=$((SECONDS + 120)) id
  while ((SECONDS < deadline)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [[ -n "$id" ]] && { echo "$id"; return; }
    sleep 0.5
  done
  echo "no window named $1" >&2
  exit 1
}
wait_for_window '^clock floor$' >/dev/null
xdotool windowfocus --sync "$(wait_for_window '^game stand-in$')"
sleep 10  # settling: the page loads and its code is compiled

declare -A before
pids=$(descendants "$pid")
for p in $pids; do before[$p]=$(ticks_of "$p"); done
start=$(date +%s.%N)
sleep "$seconds"
elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {print b - a}')
hz=$(getconf CLK_TCK)
share() { awk -v t="$1" -v hz="$hz" -v s="$elapsed" 'BEGIN {printf "%.2f", t * 100 / hz / s}'; }
total=0
for p in $pids; do
  used=$(($(ticks_of "$p") - ${before[$p]}))
  total=$((total + used))
  echo "$(cat /proc/"$p"/comm 2>/dev/null || echo gone) $p: $(share "$used") % of one core"
done
echo "process tree, $seconds s, window ${size[*]:-1920 1080}: $(share "$total") % of one core"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
