#!/usr/bin/env bash
# The overlay's cost, measured on the real program under X:
#   memory: PSS of the program and every process it started (web and network processes) with
#           the main window only, then again once the overlay window is shown and has settled;
#   CPU:    the CPU time the program used over a period (default 60 s), as a share of one core,
#           for the program's own process and for the whole process tree, in three settings:
#           the main window in use (it has the focus); the main window behind the game, which
#           has the focus; the overlay shown and idle over the game. The first two stand apart
#           what the main page costs from what the overlay adds.
# The game is a stand-in: a full-screen window of another program (xmessage) holding the
# keyboard focus. The overlay is opened as a user would: the overlay shortcut the main page
# registers at start (its default, Ctrl+Space), typed through XTest with xdotool.
# usage: bench/overlay/overlay_idle.sh [path/to/quillmere] [seconds]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
binary="${1:-$root/build/src/main/quillmere}"
seconds="${2:-60}"
[[ -x "$binary" ]] || { echo "no program at $binary (build the quillmere target)" >&2; exit 2; }
for tool in xdotool xmessage; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$binary" "$seconds"
fi

# shellcheck source=../lib/process_tree.sh
source "$root/bench/lib/process_tree.sh"

cpu_ticks() {  # user + system clock ticks of the given pids (children that ended excluded)
  local total=0 value
  for pid in "$@"; do
    value=$(awk '{print $14 + $15}' /proc/"$pid"/stat 2>/dev/null || echo 0)
    total=$((total + value))
  done
  echo "$total"
}

overlay_shown() {
  xdotool search --onlyvisible --name '^Quillmere - In-Game Overlay$' >/dev/null 2>&1
}

home=$(mktemp -d)
HOME="$home" XDG_DATA_HOME="$home/data" "$binary" >/dev/null 2>"$home/stderr" &
pid=$!
game=""
cleanup() {
  [[ -n "$game" ]] && kill "$game" 2>/dev/null
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

measure_cpu() {  # prints "<program ticks> <tree ticks>" used over the period
  local tree own0 tree0 own1 tree1
  tree=$(descendants "$pid" | tr '\n' ' ')
  own0=$(cpu_ticks "$pid")
  tree0=$(cpu_ticks $tree)
  sleep "$seconds"
  own1=$(cpu_ticks "$pid")
  tree1=$(cpu_ticks $tree)
  echo "$((own1 - own0)) $((tree1 - tree0)) $(wc -w <<<"$tree")"
}

# The main window and its page, settled.
sleep 8
before=$(pss_kib "$pid")
read -r used_own used_tree used_count < <(measure_cpu)

# The game comes to the front and takes the focus.
xmessage -geometry 1920x1080+0+0 -title "game stand-in" "in game" &
game=$!
stand_in=$(timeout 10 xdotool search --sync --name '^game stand-in$' | head -n 1)
[[ -n "$stand_in" ]] || { echo "the game stand-in did not open" >&2; exit 1; }
xdotool windowfocus --sync "$stand_in"
sleep 2
read -r base_own base_tree base_count < <(measure_cpu)

# Typed until the page has registered the shortcut; a press before that does nothing.
for ((try = 0; try < 30; try++)); do
  xdotool key ctrl+space
  sleep 1.5
  if overlay_shown; then break; fi
done
overlay_shown || { echo "the overlay did not open; the program said:" >&2; cat "$home/stderr" >&2; exit 1; }
[[ "$(xdotool getwindowfocus)" == "$stand_in" ]] || echo "note: the game lost the focus to the overlay"
sleep 8  # the overlay page loads and settles
after=$(pss_kib "$pid")

read -r own tree count < <(measure_cpu)
overlay_shown || { echo "the overlay closed during the measurement" >&2; exit 1; }
hz=$(getconf CLK_TCK)

awk -v b="$before" -v a="$after" 'BEGIN {
  printf "PSS, main window only:          %7.1f MiB\n", b / 1024
  printf "PSS, with the overlay shown:    %7.1f MiB\n", a / 1024
  printf "memory added by the overlay:    %7.1f MiB\n", (a - b) / 1024 }'
share() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%6.2f", 100 * t / hz / s }'; }
echo "CPU over $seconds s, % of one core:  main window in use   behind the game   overlay shown, idle"
printf '  program process                %s              %s            %s\n' \
  "$(share "$used_own")" "$(share "$base_own")" "$(share "$own")"
printf '  all processes (%d, %d, then %d)  %s              %s            %s\n' "$used_count" \
  "$base_count" "$count" "$(share "$used_tree")" "$(share "$base_tree")" "$(share "$tree")"
