#!/usr/bin/env bash
# Runs the Windows build's suites (scripts/build-windows.sh) under Wine, in a Wine prefix of the
# build folder's own and on an Xvfb display, through CTest; its closing lines are the summary.
# Extra arguments go to CTest.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QM_WINDOWS_BUILD:-$root/build-windows}"

if [[ ! -f "$build/CTestTestfile.cmake" ]]; then
  echo "test-windows: no Windows build in $build (run scripts/build-windows.sh first)" >&2
  exit 1
fi

export WINEPREFIX="$build/wine-prefix"
export WINEARCH=win64
# No .NET or HTML engine installer prompts, and no debug chatter on the tests' output.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
wine64=/usr/lib/wine/wine64
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  "$wine64" wineboot --init >/dev/null 2>&1
  wineserver -w
fi

# One Wine session for the whole run: a command shell reading a pipe that stays open until the
# end keeps the server and Wine's own services up. Started by a test instead, those services
# would inherit its output and hold CTest waiting for that output to end.
keeper="$build/wine-keeper"
rm -f "$keeper"
mkfifo "$keeper"
"$wine64" cmd <"$keeper" >/dev/null 2>&1 &
exec 9>"$keeper"
trap 'exec 9>&-; wineserver -k 2>/dev/null || true; rm -f "$keeper"' EXIT

xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" -j"${QM_WINDOWS_TEST_JOBS:-3}" --output-on-failure "$@"
