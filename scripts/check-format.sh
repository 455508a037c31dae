#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (.clang-format at the
# root), when a page or benchmark script differs from what Prettier makes of it (.prettierrc.json,
# .prettierignore; Prettier comes with the pages' packages, which scripts/install-deps.sh
# installs), or when a text file breaks .editorconfig. `bash scripts/check-format.sh --fix`
# rewrites the C++ and script files instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
files=()
while IFS= read -r file; do
  [[ -f "$file" ]] && files+=("$file")
done < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.hpp' '*.h' '*.cc' '*.cpp.in' '*.hpp.in')
prettier=ui/node_modules/.bin/prettier
if [[ ! -x "$prettier" ]]; then
  echo "no $prettier: run bash scripts/install-deps.sh first" >&2
  exit 1
fi
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  "$prettier" --write --log-level warn .
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/qm-format.$$; then
  grep -o '^[^:]*:' /tmp/qm-format.$$ | sort -u | sed 's/:$//; s/^/not formatted: /'
  rm -f /tmp/qm-format.$$
  echo "run: bash scripts/check-format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/qm-format.$$
echo "formatting: ${#files[@]} files as .clang-format says"
if ! "$prettier" --check --log-level warn . >&2; then
  echo "run: bash scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "formatting: the pages and scripts as Prettier says"

# Every text file of the tree as .editorconfig says (fuzzer seeds are inputs and stay as they
# are): UTF-8, LF line ends, no trailing whitespace, no tab indentation, a final newline.
text_files=()
while IFS= read -r file; do
  [[ -f "$file" ]] && text_files+=("$file")
done < <(git ls-files --cached --others --exclude-standard -- . ':!fuzz/corpus' | xargs -d '\n' grep -Il '' --)
problems="$(
  {
    grep -nE '[[:space:]]$' -- "${text_files[@]}" | cut -d: -f1,2 | sed 's/$/: ends in whitespace or CR/'
    grep -nP '^ *\t' -- "${text_files[@]}" | cut -d: -f1,2 | sed 's/$/: indented with a tab/'
    LC_ALL=C.UTF-8 grep -naxv '.*' -- "${text_files[@]}" | cut -d: -f1,2 | sed 's/$/: not UTF-8/'
    perl -e 'for (@ARGV) { open my $f, "<", $_ or next; seek $f, -1, 2 or next; read $f, my $c, 1;
      print "$_: no newline at the end\n" if $c ne "\n" }' -- "${text_files[@]}"
  } || true
)"
if [[ -n "$problems" ]]; then
  echo "$problems" >&2
  echo "these break .editorconfig" >&2
  exit 1
fi
echo "text files: ${#text_files[@]} as .editorconfig says"
