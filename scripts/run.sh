#!/usr/bin/env bash
# Shows the whole companion working on this machine: installs what is missing, builds the demo
# profile (the application pointed at the simulators), starts the simulated game client, live
# game, analytics backend and emblem host, then the application against them.
# With a display the application runs until its window is closed. Without one, both run under
# Xvfb and a screenshot of the main window is written to the file named at the end.
#
# usage: scripts/run.sh [screenshot.png]        (environment: QM_RUN_WAIT seconds before the shot)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-demo"
demo_dir="$build/demo"
shot="$(realpath -m "${1:-$root/out/quillmere-main-window.png}")"
wait_seconds="${QM_RUN_WAIT:-15}"

bash "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DQM_PROFILE=demo -DQM_DEMO_DIR="$demo_dir" \
  -DQM_BUILD_TESTS=ON -DQM_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target quillmere peers

mkdir -p "$demo_dir"
peers_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$peers_pid" ]] && kill "$peers_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

# The simulators print their addresses and CA as one JSON line once they listen.
"$build/tests/peers/peers" --out "$demo_dir/peers" >"$demo_dir/peers.log" 2>&1 &
peers_pid=$!
for _ in $(seq 1 100); do
  head -n1 "$demo_dir/peers.log" 2>/dev/null | grep -q '^{' && break
  kill -0 "$peers_pid" 2>/dev/null || { cat "$demo_dir/peers.log" >&2; exit 1; }
  sleep 0.1
done
head -n1 "$demo_dir/peers.log" >"$demo_dir/endpoints.json"
echo "simulators: $(cat "$demo_dir/endpoints.json")"

# The demo keeps its own home (its saved account and pages' storage stay out of yours), where the
# simulated game client is found as a client installed under Wine leaves its lockfile.
export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
export HOME="$demo_dir/home"
install_dir="$HOME/.wine/drive_c/Riot Games/League of Legends"
mkdir -p "$install_dir"
ln -sf "$demo_dir/peers/lockfile" "$install_dir/lockfile"

if [[ -n "${DISPLAY:-}" ]]; then
  "$build/src/main/quillmere" &
  app_pid=$!
  wait "$app_pid" || true
  app_pid=""
  exit 0
fi

mkdir -p "$(dirname "$shot")"
echo "no display: running under Xvfb; screenshot in ${wait_seconds}s"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  set -u
  "$1" & app=$!
  sleep "$2"
  window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1 || true)
  target=${window:-root}
  # A slow machine may still show the blank window: wait (up to two minutes) for the page to
  # draw, then let its entrance animation settle.
  for _ in $(seq 1 240); do
    spread=$(import -window "$target" png:- 2>/dev/null |
      convert - -format "%[fx:standard_deviation]" info: 2>/dev/null || echo 0)
    awk -v s="$spread" "BEGIN { exit !(s > 0.02) }" && break
    sleep 0.5
  done
  sleep 4
  import -window "$target" "$3"
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  true
' _ "$build/src/main/quillmere" "$wait_seconds" "$shot"
echo "screenshot of the main window: $shot"
