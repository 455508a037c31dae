#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the C++ sources under src/ that a configured
# build compiles, in parallel, and fails on any finding. The Windows sources are left out: the
# Linux build does not compile them.
# usage: bash scripts/tidy.sh [build-folder]   (default: build; it needs compile_commands.json)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "no $build/compile_commands.json: configure the build first" >&2
  exit 2
fi
# clang-tidy 19 reads GCC 12's <expected>; older ones do not.
tidy="$(command -v clang-tidy-19 || true)"
runner="$(command -v run-clang-tidy-19 || true)"
if [[ -z "$tidy" || -z "$runner" ]]; then
  echo "clang-tidy-19 is missing (bash scripts/install-deps.sh installs it)" >&2
  exit 2
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
"$runner" -quiet -j "$(nproc)" -p "$build" -clang-tidy-binary "$tidy" \
  "^$root/src/(?!platform/windows/).*\.cpp$" >"$log" 2>&1 || status=$?
# Only the findings and the files they are in; the runner's progress lines say nothing more.
grep -E '^(/[^ ]+:[0-9]+:[0-9]+: (warning|error):|Error while processing)' "$log" | sort -u || true
if ((status != 0)); then
  echo "clang-tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
echo "clang-tidy: no findings"
