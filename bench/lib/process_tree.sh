# Process-tree figures for the benchmark scripts (sourced, not run).

descendants() {  # the pid and all its descendants
  local pid=$1
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do descendants "$child"; done
}

pss_kib() {  # summed PSS of a process tree, in KiB
  local total=0 value
  for pid in $(descendants "$1"); do
    value=$(awk '/^Pss:/ {print $2}' /proc/"$pid"/smaps_rollup 2>/dev/null || true)
    total=$((total + ${value:-0}))
  done
  echo "$total"
}
