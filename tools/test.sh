#!/usr/bin/env bash
# Set-up, build and run every test: each stage in tools/test-stages (the
# numbered scripts; common.sh is what they share) runs in name order with
# ROOT (the source tree) and JOBS exported; the first stage that fails ends
# the run.
set -euo pipefail
export ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export JOBS="$(nproc)"
"$ROOT/tools/install-deps.sh" run test
timings=""
for stage in "$ROOT"/tools/test-stages/[0-9][0-9]-*.sh; do
  name="$(basename "$stage")"
  echo "=== $name: $(sed -n '2s/^# //p' "$stage")"
  started=$SECONDS
  bash "$stage"
  echo "=== $name passed in $((SECONDS - started)) s"
  timings+="$(printf '%-24s %5d s' "$name" $((SECONDS - started)))"$'\n'
done
printf '=== stage times (%s cores)\n%s' "$JOBS" "$timings"
echo "=== all test stages passed"
