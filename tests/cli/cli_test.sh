#!/usr/bin/env bash
# combcalc-cli: outputs and exit statuses of the single and the batch mode.
set -u
cli="$1"
# A cross-built program runs through the build's emulator (qemu-user),
# given as the further arguments.
if (($# > 1)); then
  wrapper_dir="$(mktemp -d)"
  trap 'rm -rf "$wrapper_dir"' EXIT
  {
    echo '#!/bin/sh'
    printf 'exec'
    printf ' %q' "${@:2}" "$cli"
    printf ' "$@"\n'
  } >"$wrapper_dir/combcalc-cli"
  chmod +x "$wrapper_dir/combcalc-cli"
  cli="$wrapper_dir/combcalc-cli"
fi
failures=0
passes=0

check() {  # check NAME EXPECTED_STATUS EXPECTED_OUTPUT COMMAND...
  local name="$1" status="$2" expected="$3"
  shift 3
  local output actual
  output=$("$@" 2>&1)
  actual=$?
  if [[ "$actual" == "$status" && "$output" == "$expected" ]]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    printf 'FAIL %s: status %s (wanted %s), output:\n%s\nwanted:\n%s\n' "$name" "$actual" "$status" "$output" "$expected"
  fi
}

check power 0 "1000000000000000000" "$cli" IntPower 10 18
check power-overflow 1 "Integer overflow." "$cli" IntPower 10 19
check combinations 0 "0.0166666666666667" "$cli" Combinations 2 5
check overflow 1 "Floating point overflow." "$cli" Combinations 1755 1
check k-first 1 "'abc' is not a valid integer value." "$cli" Combinations xyz abc
check unknown 2 "combcalc-cli: unknown routine 'Nope'
usage: combcalc-cli [--exact] ROUTINE N_TEXT [K_TEXT] | combcalc-cli --batch [--exact]
routines: $("$cli" 2>&1 | sed -n 's/^routines: //p')" "$cli" Nope 1 2
check missing-k 2 "combcalc-cli: Arrangements takes N_TEXT and K_TEXT
$("$cli" 2>&1)" "$cli" Arrangements 5
check comma 0 "0,5" env LC_ALL=de_DE.UTF-8 "$cli" Combinations -3 -5
check point 0 "0.5" env LC_ALL=C "$cli" Combinations -3 -5

batch_in=$'Arrangements\t5\t2\nCombinations\t1755\t1\nBogus\t1\t2\nIntPower\t2\nCombinations\t \t0\nDerangements\t21'
batch_out=$'20\nerror: Floating point overflow.\nusage: unknown routine \'Bogus\'\nusage: IntPower takes N_TEXT and K_TEXT\nerror: \' \' is not a valid integer value.\nerror: Integer overflow.'
check batch-mixed 2 "$batch_out" bash -c "printf '%s\n' \"\$1\" | \"\$2\" --batch" _ "$batch_in" "$cli"
check batch-clean 0 $'1\n120' bash -c "printf 'Combinations\t0\t0\nArrangements\t5\t5\n' | \"\$1\" --batch" _ "$cli"

# --exact: the count on a line of its own, after the result or the message.
check exact-long 0 $'8.95014631192902E17\nexact: 895014631192902121' "$cli" --exact Derangements 20
check exact-steps-value 0 $'6\nexact: 0' "$cli" --exact Arrangements 3 5
check exact-after-overflow 1 $'Integer overflow.\nexact: 1' "$cli" --exact Stirling2 16 16
check exact-after-stack-overflow 1 $'Stack overflow.\nexact: 14501' "$cli" --exact PartitionsAtMost 29000 2
check exact-negative 0 $'-8\nexact: none (negative argument)' "$cli" --exact IntPower -2 3
check exact-not-computed 1 $'Integer overflow.\nexact: not computed (about 646456993 digits)' \
  "$cli" --exact IntPower 2 2147483647
check exact-no-arguments 1 "'abc' is not a valid integer value." "$cli" --exact Combinations xyz abc
check exact-only-first 1 "'--exact' is not a valid integer value." "$cli" Combinations --exact 2
check exact-stdout-only 1 "exact: 1" bash -c "\"\$1\" --exact Combinations 1755 0 2>/dev/null" _ "$cli"

exact_in=$'Arrangements\t3\t5\nStirling2\t16\t16\nBogus\t1\nCombinations\tx\t1\nDerangements\t20'
exact_out=$'6\t0\nerror: Integer overflow.\t1\nusage: unknown routine \'Bogus\'\t\nerror: \'x\' is not a valid integer value.\t\n8.95014631192902E17\t895014631192902121'
check batch-exact 2 "$exact_out" bash -c "printf '%s\n' \"\$1\" | \"\$2\" --batch --exact" _ "$exact_in" "$cli"
check batch-exact-first 0 $'10\t10' bash -c "printf 'Combinations\t5\t2\n' | \"\$1\" --exact --batch" _ "$cli"

# Options stand before the routine; anything else that looks like one is
# named as an option, with the usage.
usage_lines="$("$cli" 2>&1)"
check unknown-option 2 "combcalc-cli: unknown option '--bach'
$usage_lines" "$cli" --bach
check unknown-option-before-batch 2 "combcalc-cli: unknown option '-x'
$usage_lines" "$cli" -x --batch
check batch-takes-no-routine 2 "combcalc-cli: --batch reads its lines from standard input, not 'Combinations'
$usage_lines" "$cli" --batch Combinations 5 2

# Line ends and fields: one CR before the newline belongs to the line end,
# a line without a last newline is still a line, and a line is split at
# its first three tabs only, however many follow.
check batch-crlf 0 $'10\t10\n44\t44' bash -c "printf 'Combinations\t5\t2\r\nDerangements\t5\r\n' | \"\$1\" --batch --exact" _ "$cli"
check batch-two-crs 0 "error: '2"$'\r'"' is not a valid integer value." bash -c "printf 'Combinations\t5\t2\r\r\n' | \"\$1\" --batch" _ "$cli"
check batch-no-last-newline 0 $'10\n24' bash -c "printf 'Combinations\t5\t2\nArrangements\t4\t4' | \"\$1\" --batch" _ "$cli"
check batch-many-tabs 2 $'usage: Combinations takes N_TEXT and K_TEXT\n10' bash -c \
  "{ printf 'Combinations'; head -c 3000000 /dev/zero | tr '\0' '\t'; printf '\nCombinations\t5\t2\n'; } | \"\$1\" --batch" _ "$cli"

# Bytes in and out on every system: every line out ends in LF alone, and a
# Ctrl-Z byte is a line's content like any other, not the input's end.
check batch-lf-only 0 "10N24N" bash -c "printf 'Combinations\t5\t2\r\nArrangements\t4\t4\n' | \"\$1\" --batch | tr '\r\n' 'RN'" _ "$cli"
check single-lf-only 0 "10N" bash -c "\"\$1\" Combinations 5 2 | tr '\r\n' 'RN'" _ "$cli"
check batch-ctrl-z 2 $'10\nusage: unknown routine \'\x1a\'\n24' bash -c "printf 'Combinations\t5\t2\n\032\nArrangements\t4\t4\n' | \"\$1\" --batch" _ "$cli"

# A write that fails (a full disk) is an error, with the reason on stderr;
# nothing is reported as success.
if [[ -w /dev/full ]]; then
  check full-single 3 "combcalc-cli: cannot write the output: No space left on device" \
    bash -c "\"\$1\" Combinations 5 2 >/dev/full" _ "$cli"
  check full-batch 3 "combcalc-cli: cannot write the output: No space left on device" \
    bash -c "printf 'Combinations\t5\t2\n' | \"\$1\" --batch --exact >/dev/full" _ "$cli"
  check full-batch-large 3 "combcalc-cli: cannot write the output: No space left on device" \
    bash -c "yes \$'Derangements\t20' | head -n 20000 | \"\$1\" --batch >/dev/full" _ "$cli"
fi
# A reader that goes away: the tool says so and stops, rather than die of
# the signal.
errors="$(mktemp)"
check closed-pipe 3 "combcalc-cli: cannot write the output: Broken pipe" \
  bash -c "yes \$'Derangements\t20' | head -n 200000 >\"\$2\".in
    \"\$1\" --batch <\"\$2\".in 2>\"\$2\" | head -c 1 >/dev/null
    status=\${PIPESTATUS[0]}; cat \"\$2\"; rm -f \"\$2\".in; exit \$status" _ "$cli" "$errors"
rm -f "$errors"

echo "cli: ${passes} passed, ${failures} failed"
[[ $failures == 0 ]]
