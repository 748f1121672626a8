#!/usr/bin/env bash
# Feeds the same random batch lines to two combcalc-cli programs and fails
# unless they print the same lines.
# Usage: tools/compare-batch.sh LINES "REFERENCE COMMAND" "OTHER COMMAND" [OPTION...]
# (each command is split on spaces, so an emulator or node can lead it; the
# options, --exact say, follow --batch on both).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lines="$1"
read -r -a reference <<<"$2"
read -r -a other <<<"$3"
options=("${@:4}")
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
/usr/bin/python3 "$here/random-batch-lines.py" "$lines" >"$scratch/in"
# The separator is the locale's; both sides read it from the same C locale.
# Exit status 2 only says that some lines were usage problems. The two run
# side by side.
run_batch() {  # run_batch OUTPUT COMMAND...
  local output="$1"
  shift
  LC_ALL=C "$@" --batch "${options[@]}" <"$scratch/in" >"$output" || [[ $? == 2 ]]
}
run_batch "$scratch/reference" "${reference[@]}" &
reference_job=$!
run_batch "$scratch/other" "${other[@]}" || { echo "compare-batch: ${other[*]} failed" >&2; exit 1; }
wait "$reference_job" || { echo "compare-batch: ${reference[*]} failed" >&2; exit 1; }
reference_lines=$(wc -l <"$scratch/reference")
if ! cmp -s "$scratch/reference" "$scratch/other"; then
  echo "compare-batch: outputs differ; first differences (line: input | reference | other):" >&2
  paste -d '|' "$scratch/in" "$scratch/reference" "$scratch/other" | awk -F'|' '$2 != $3 {print NR ": " $0; if (++n == 10) exit}' >&2
  exit 1
fi
[[ "$reference_lines" == "$lines" ]] || { echo "compare-batch: $reference_lines result lines for $lines inputs" >&2; exit 1; }
errors=$(grep -c '^error: ' "$scratch/reference" || true)
usage=$(grep -c '^usage: ' "$scratch/reference" || true)
echo "compare-batch: $lines lines identical ($errors error lines, $usage usage lines)${options[*]:+ with ${options[*]}}"
