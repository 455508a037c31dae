#!/usr/bin/env bash
# Runs inside Xvfb for demo-flow.sh.
set -euo pipefail
build="$QM_FLOW_BUILD"; shots="$QM_FLOW_SHOTS"; demo_dir="$QM_FLOW_DEMO"; work="$QM_FLOW_WORK"
peers_pid=""

start_peers() {  # start_peers [extra peers options...]
  : >"$work/peers.log"
  "$build/tests/peers/peers" --out "$demo_dir/peers" "$@" >"$work/peers.log" 2>&1 &
  peers_pid=$!
  for _ in $(seq 1 200); do
    head -n1 "$work/peers.log" | grep -q '^{' && return 0
    kill -0 "$peers_pid" 2>/dev/null || { cat "$work/peers.log" >&2; return 1; }
    sleep 0.1
  done
  echo "the simulators did not start" >&2; return 1
}

launch_app() {
  "$build/src/main/${QM_FLOW_APP:-quillmere}" >>"$work/app.log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 1 300); do
    window="$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1 || true)"
    [[ -n "$window" ]] && break
    sleep 0.2
  done
  [[ -n "$window" ]] || { echo "no window" >&2; cat "$work/app.log" >&2; exit 1; }
  # Until the page has drawn something (the window starts black), then let its entrance settle.
  for _ in $(seq 1 240); do
    spread="$(import -window "$window" png:- 2>/dev/null | convert - -format '%[fx:standard_deviation]' info: 2>/dev/null || echo 0)"
    awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' && break
    sleep 0.5
  done
  sleep "${QM_FLOW_SETTLE:-4}"
}

shot() {
  import -window "$window" "$shots/$1.png"
  echo "screenshot: $shots/$1.png"
}

# Held in the lobby while the user signs in; the live game on a port of its own choosing.
start_peers --hold-at 0 --live-port 0 || exit 1
head -n1 "$work/peers.log" >"$demo_dir/endpoints.json"

# A fresh home: no saved account, no saved language. The simulated game client is found where
# a client installed under Wine leaves its lockfile.
export HOME="$work/home"
install_dir="$HOME/.wine/drive_c/Riot Games/League of Legends"
mkdir -p "$install_dir"
ln -sf "$demo_dir/peers/lockfile" "$install_dir/lockfile"
launch_app
shot demo-1-onboarding

# Into the Riot ID field, where the onboarding layout puts it in a 1920x1080 window, with real
# (XTEST) input; the press on the window focuses it.
xdotool mousemove --window "$window" "${QM_FLOW_FIELD_X:-1220}" "${QM_FLOW_FIELD_Y:-551}" click 1
sleep 0.5
xdotool type --delay 60 "Vantrel#LAN"
sleep 0.3
xdotool key Return
sleep "${QM_FLOW_SEARCH:-8}"
shot demo-2-home

# The game client leaves the lobby. The simulators make a new test authority at every start,
# which the running application does not trust, so the application restarts with them; the
# account chosen above is restored and its first view is the home route again.
# Closed with the title bar's close button, so the page's storage reaches the disk.
xdotool mousemove --window "$window" 1895 20 click 1
for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.2; done
kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true
kill "$peers_pid"; wait "$peers_pid" 2>/dev/null || true
start_peers --live-port 0 || exit 1
head -n1 "$work/peers.log" >"$demo_dir/endpoints.json"
launch_app
shot demo-3-after-restart
# Its scripted champion select starts 10 s into the cycle.
sleep "${QM_FLOW_PHASE:-20}"
shot demo-4-live

kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
cp "$work/app.log" "$shots/demo-app.log"
