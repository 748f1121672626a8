#!/usr/bin/env bash
# combcalc-cli under an address-space limit (ulimit -v): no count and no
# batch line ends the process. Each heavy line, the worst case of one
# limit's family, gives its count or "not computed", and every other line
# keeps its answer, at every limit from 10 MB above what the program needs
# to start; a line too long to hold is answered as such and the next line
# still is.
set -u
cli="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
passes=0
fail() {
  failures=$((failures + 1))
  printf 'FAIL %s\n' "$*"
}

# The worst case of each family that needs megabytes, between ordinary
# lines.
heavy=(
  $'DistinctIntoIdentical\t5297\t5296'
  $'DistinctIntoIdentical\t5297\t5297'
  $'Surjections\t5709\t2854'
  $'Stirling2\t5709\t2854'
  $'PartitionsAtMost\t65000\t250'
  $'PartitionsAtMost\t2147483647\t2147418647'
  $'PartitionsExactly\t75000\t25000'
  $'Derangements\t200000'
  $'Combinations\t3108256\t194266'
  $'Arrangements\t71421\t71421'
)
{
  for ((i = 0; i < 1000; i++)); do printf 'Combinations\t%d\t%d\n' $((i % 70)) $((i % 9)); done
  for line in "${heavy[@]}"; do
    printf '%s\n' "$line"
    printf 'Derangements\t20\nStirling2\t16\t16\n'
  done
} >"$scratch/in"
lines=$(wc -l <"$scratch/in")
"$cli" --batch --exact <"$scratch/in" >"$scratch/unlimited" ||
  fail "the batch without a limit exits with $?"

# The least address space in which the program answers one line is what
# its libraries map before main (about 18 MB with FLINT and NTL); the
# limits start 10 MB above it, where a count has room to fail.
floor=8
until (ulimit -v $((floor * 1024)) && exec "$cli" --batch --exact <<<$'Combinations\t2\t5') >/dev/null 2>&1; do
  floor=$((floor + 2))
  ((floor <= 256)) || { fail "the program answers no line even in 256 MB"; break; }
done
limits=($((floor + 10)))
for megabytes in 32 48 64 96 128 256; do
  ((megabytes > floor + 10)) && limits+=("$megabytes")
done
for megabytes in "${limits[@]}"; do
  (ulimit -v $((megabytes * 1024)) && exec "$cli" --batch --exact) <"$scratch/in" >"$scratch/out" 2>"$scratch/err"
  status=$?
  if ((status != 0)); then
    fail "${megabytes} MB: exit status $status, stderr: $(head -c 300 "$scratch/err")"
    continue
  fi
  # Line by line: the same answer as without a limit, or the same result
  # with the count not computed.
  if ! awk -F'\t' -v limit="$megabytes" '
      NR == FNR { want[FNR] = $0; result[FNR] = $1; next }
      { got[FNR] = $0; n = FNR
        if ($0 != want[FNR] && !($1 == result[FNR] && $2 == "not computed" && NF == 2)) {
          printf "%d MB, line %d: %s\n  wanted %s\n", limit, FNR, substr($0, 1, 80), substr(want[FNR], 1, 80)
          bad = 1
        } }
      END { if (n != FNR || bad) exit 1 }' "$scratch/unlimited" "$scratch/out" ||
    (($(wc -l <"$scratch/out") != lines)); then
    fail "${megabytes} MB: the answers differ or lines are missing ($(wc -l <"$scratch/out") of $lines)"
  else
    passes=$((passes + 1))
  fi
done

# Single mode keeps the result and its exit status; only the count goes.
for command in "DistinctIntoIdentical 5297 5296" "Stirling2 5709 2854" "PartitionsAtMost 65000 250" \
  "PartitionsAtMost 2147483647 2147483647"; do
  # shellcheck disable=SC2086
  "$cli" --exact $command >"$scratch/want" 2>/dev/null
  want_status=$?
  # shellcheck disable=SC2086
  (ulimit -v $(((floor + 10) * 1024)) && exec "$cli" --exact $command) >"$scratch/got" 2>/dev/null
  status=$?
  if ((status != want_status)) ||
    ! { cmp -s "$scratch/want" "$scratch/got" || [[ "$(tail -n 1 "$scratch/got")" == "exact: not computed" ]]; }; then
    fail "single $command at $((floor + 10)) MB: status $status (wanted $want_status), last line $(tail -n 1 "$scratch/got" | head -c 80)"
  else
    passes=$((passes + 1))
  fi
done

# A line that memory cannot hold is answered as such, and the lines after it
# still are.
{
  printf 'Combinations\t5\t2\nCombinations\t'
  head -c 100000000 /dev/zero | tr '\0' '1'
  printf '\t2\nDerangements\t5\n'
} >"$scratch/long"
(ulimit -v 65536 && exec "$cli" --batch) <"$scratch/long" >"$scratch/out" 2>"$scratch/err"
status=$?
expected=$'10\nerror: not enough memory to answer this line\n44'
if ((status != 1)) || [[ "$(cat "$scratch/out")" != "$expected" ]]; then
  fail "a line too long to hold: status $status (wanted 1), output $(head -c 200 "$scratch/out")"
else
  passes=$((passes + 1))
fi

echo "cli memory: ${passes} passed, ${failures} failed"
[[ $failures == 0 ]]
