#!/usr/bin/env bash
# Runs one libFuzzer target for a fixed time as a test.
# run_fuzzer.sh FUZZER SECONDS DICT ARTIFACT_DIR CORPUS_DIR...
# New inputs go to a temporary folder that is removed afterwards, so the committed corpus is
# only read; a crashing input is kept in ARTIFACT_DIR.
set -euo pipefail

fuzzer=$1 seconds=$2 dict=$3 artifacts=$4
shift 4

new=$(mktemp -d)
trap 'rm -rf "$new"' EXIT
mkdir -p "$artifacts"

exec_args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict="$dict"
  -artifact_prefix="$artifacts/" -print_final_stats=1)
"$fuzzer" "${exec_args[@]}" "$new" "$@"
