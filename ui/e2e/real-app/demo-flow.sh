#!/usr/bin/env bash
# The real application (demo profile) under Xvfb, driven like a user: it starts with no account,
# searches "Vantrel#LAN" against the simulated analytics backend, lands on the home route with
# the account in the sidebar; then the simulated game client enters champion select and the
# window moves to the live route. Screenshots of each step go to the shots folder.
#
# usage: ui/e2e/real-app/demo-flow.sh <demo build folder> [shots folder]
# The build folder is one configured with -DQM_PROFILE=demo and built with the targets
# quillmere and peers (scripts/run.sh makes build-demo that way).
set -euo pipefail

build="$(realpath "${1:?usage: demo-flow.sh <demo build folder> [shots folder]}")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shots="$(realpath -m "${2:-$here/../../../build-ui-shots}")"
demo_dir="$(sed -n 's/^QM_DEMO_DIR:PATH=//p' "$build/CMakeCache.txt")"
app="$build/src/main/quillmere"
peers="$build/tests/peers/peers"
[[ -x "$app" && -x "$peers" && -n "$demo_dir" ]] || { echo "not a built demo profile: $build" >&2; exit 2; }

mkdir -p "$shots" "$demo_dir"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

export QM_FLOW_BUILD="$build" QM_FLOW_SHOTS="$shots" QM_FLOW_DEMO="$demo_dir" QM_FLOW_WORK="$work"
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$here/demo-flow-inner.sh"
