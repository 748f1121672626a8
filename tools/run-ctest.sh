#!/usr/bin/env bash
# ctest with the stages' settings, printing only what says something: each
# failing or skipped test with its output, and the summary. Passing tests
# and ctest's dot padding stay out of the log.
#   tools/run-ctest.sh BUILD_DIR [CTEST OPTIONS...]
set -uo pipefail
build="$1"
shift
ctest --test-dir "$build" --output-on-failure --parallel "${JOBS:-$(nproc)}" "$@" 2>&1 |
  grep --line-buffered -Ev '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' |
  sed -u -E 's/ \.{4,}/ .../'
exit "${PIPESTATUS[0]}"
