#!/usr/bin/env bash
# Cold start and memory of the shell, measured on the real program under X, each run beside a
# run of the engine's floor (`bench_clock_floor --main`: a bare web view with a one-line page,
# none of the program's code), taken in turns so a busy machine weighs on both alike.
#   cold start: from exec to the main page's script first reaching the shell (the test build
#               notes a window's first bridge call on standard error; the floor notes its page's
#               first script the same way);
#   memory:     PSS of the program and every process it started (web and network processes),
#               two seconds after that.
# usage: bench/shell/startup_memory.sh [path/to/quillmere_test_console] [runs] [path/to/bench_clock_floor]
# Needs the test build of the program (quillmere_test_console); without the floor's program
# only the program is measured.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
binary="${1:-$root/build-shell/src/main/quillmere_test_console}"
runs="${2:-5}"
floor="${3:-$root/build/bench/overlay/bench_clock_floor}"
[[ -x "$binary" ]] || { echo "no program at $binary (build quillmere_test_console)" >&2; exit 2; }

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$binary" "$runs" "$floor"
fi

# shellcheck source=../lib/process_tree.sh
source "$root/bench/lib/process_tree.sh"

# One cold start of a command: "<ms to the mark> <PSS KiB> <processes>" on standard output.
# The first run of the program lists its processes' PSS on standard error.
measure_start() {
  local mark=$1 list=$2
  shift 2
  local home fifo t0 pid first mem processes
  home=$(mktemp -d)
  fifo="$home/err"
  mkfifo "$fifo"
  t0=$(date +%s%N)
  HOME="$home" XDG_DATA_HOME="$home/data" "$@" 2>"$fifo" >/dev/null &
  pid=$!
  # The reader keeps draining the standard error once it has seen the mark.
  ( while IFS= read -r line; do
      if [[ "$line" == *"$mark"* ]]; then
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
  if [[ "$list" == list ]]; then
    for p in $(descendants "$pid"); do
      printf '  %-24s %8.1f MiB\n' "$(cat /proc/"$p"/comm 2>/dev/null)" \
        "$(awk '/^Pss:/ {print $2 / 1024}' /proc/"$p"/smaps_rollup 2>/dev/null)" >&2
    done
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$home"
  [[ -n "$first" ]] || { echo "$* did not reach its mark" >&2; return 1; }
  echo "$first $mem $processes"
}

mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
starts=() memories=() floor_starts=() floor_memories=()
for ((i = 1; i <= runs; i++)); do
  read -r first mem processes < <(measure_start "first page call in window \`main\`" \
    "$( ((i == 1)) && echo list || echo quiet)" "$binary")
  starts+=("$first")
  memories+=("$mem")
  line=$(printf 'run %d: cold start %d ms, PSS %s MiB over %d processes' "$i" "$first" "$(mib "$mem")" "$processes")
  if [[ -x "$floor" ]]; then
    read -r ffirst fmem _ < <(measure_start "[floor] first script" quiet "$floor" --main)
    floor_starts+=("$ffirst")
    floor_memories+=("$fmem")
    line+=$(printf '; floor %d ms, %s MiB' "$ffirst" "$(mib "$fmem")")
  fi
  echo "$line"
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
start=$(median "${starts[@]}")
memory=$(median "${memories[@]}")
if ((${#floor_starts[@]} > 0)); then
  fstart=$(median "${floor_starts[@]}")
  fmemory=$(median "${floor_memories[@]}")
  echo "cold start to first page script: median $start ms over $runs runs; floor $fstart ms;" \
    "$(awk -v a="$start" -v b="$fstart" 'BEGIN {printf "%.2f", a / b}')× (goal ≤ 1.20×)"
  echo "PSS, program and web processes (main window): median $(mib "$memory") MiB; floor $(mib "$fmemory") MiB;" \
    "+$(mib $((memory - fmemory))) MiB (goal ≤ +60 MiB)"
else
  echo "cold start to first page script: median $start ms over $runs runs"
  echo "PSS, program and web processes (main window): median $(mib "$memory") MiB"
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
