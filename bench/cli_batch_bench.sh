#!/usr/bin/env bash
# Times combcalc-cli --batch on a million mixed lines (results, errors and
# usage problems), with the arguments of classroom exercises (n below 200)
# so that the figure shows the tool's own cost rather than long factorial runs.
# Usage: bench/cli_batch_bench.sh path/to/combcalc-cli [LINES]
set -euo pipefail
cli="$1"
lines="${2:-1000000}"
input="$(mktemp)"
trap 'rm -f "$input"' EXIT
awk -v lines="$lines" 'BEGIN {
  srand(20261222)
  split("IntPower Arrangements Combinations", routines, " ")
  for (i = 0; i < lines; ++i) {
    r = routines[1 + int(rand() * 3)]
    if (i % 97 == 0) printf "%s\t%s\tbad\n", r, int(rand() * 100)
    else printf "%s\t%d\t%d\n", r, int(rand() * 200) - 10, int(rand() * 60) - 5
  }
}' > "$input"
start=$(date +%s.%N)
"$cli" --batch < "$input" > /dev/null || true
end=$(date +%s.%N)
echo "combcalc-cli --batch: $lines lines in $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s"
