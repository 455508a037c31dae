#!/usr/bin/env bash
# Cold start and memory of the shell, measured on the real program under X.
#   cold start: from exec to the main page's script first reaching the shell (the test build
#               notes a window's first bridge call on standard error);
#   memory:     PSS of the program and every process it started (web and network processes),
#               two seconds after that.
# usage: bench/shell/startup_memory.sh [path/to/quillmere_test_console] [runs]
# Needs the test build of the program (quillmere_test_console).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
binary="${1:-$root/build-shell/src/main/quillmere_test_console}"
runs="${2:-5}"
[[ -x "$binary" ]] || { echo "no program at $binary (build quillmere_test_console)" >&2; exit 2; }

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$binary" "$runs"
fi

# shellcheck source=../lib/process_tree.sh
source "$root/bench/lib/process_tree.sh"

starts=()
memories=()
for ((i = 1; i <= runs; i++)); do
  home=$(mktemp -d)
  fifo="$home/err"
  mkfifo "$fifo"
  t0=$(date +%s%N)
  HOME="$home" XDG_DATA_HOME="$home/data" "$binary" 2>"$fifo" >/dev/null &
  pid=$!
  # The reader keeps draining the program's standard error once it has seen the mark.
  ( while IFS= read -r line; do
      if [[ "$line" == *"first page call in window \`main\`"* ]]; then
        echo $(( ($(date +%s%N) - t0) / 1000000 )) >"$home/first"
        break
      fi
    done
    cat >/dev/null ) <"$fifo" &
  for ((wait = 0; wait < 600; wait++)); do
    [[ -s "$home/first" ]] && break
    sleep 0.05
  done
  first=$(cat "$home/first" 2>/dev/null || true)
  sleep 2  # let the page settle after its start
  mem=$(pss_kib "$pid")
  processes=$(descendants "$pid" | wc -l)
  if ((i == 1)); then
    for p in $(descendants "$pid"); do
      printf '  %-24s %8.1f MiB\n' "$(cat /proc/"$p"/comm 2>/dev/null)" \
        "$(awk '/^Pss:/ {print $2 / 1024}' /proc/"$p"/smaps_rollup 2>/dev/null)"
    done
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  [[ -n "$first" ]] || { echo "run $i: the page did not start" >&2; exit 1; }
  starts+=("$first")
  memories+=("$mem")
  printf 'run %d: cold start %d ms, PSS %.1f MiB over %d processes\n' \
    "$i" "$first" "$(awk -v k="$mem" 'BEGIN {print k / 1024}')" "$processes"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "cold start to first page script: median $(median "${starts[@]}") ms over $runs runs"
printf 'PSS, program and web processes (main window): median %.1f MiB\n' \
  "$(awk -v k="$(median "${memories[@]}")" 'BEGIN {print k / 1024}')"
