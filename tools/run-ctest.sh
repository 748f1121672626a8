#!/usr/bin/env bash
# ctest with the stages' settings, printing only what says something: each
# failing or skipped test with its output, the summary, and every 30 s how
# many tests have ended. Passing tests and ctest's dot padding stay out of
# the log.
#   tools/run-ctest.sh BUILD_DIR [CTEST OPTIONS...]
set -uo pipefail
build="$1"
shift
name="ctest $(basename "$build")"
started=$SECONDS
ctest --test-dir "$build" --output-on-failure --parallel "${JOBS:-$(nproc)}" "$@" 2>&1 | {
  ended="0 tests"
  shown=$SECONDS
  while :; do
    # A read that times out (status above 128) only says that no test
    # ended for a while; any other failure is the end of ctest's output.
    wait_for=$((30 - (SECONDS - shown)))
    if IFS= read -r -t "$((wait_for > 0 ? wait_for : 1))" line; then
      if [[ "$line" =~ ^\ *([0-9]+/[0-9]+)\ Test\ +#[0-9]+: ]]; then ended="${BASH_REMATCH[1]}"; fi
      if [[ "$line" =~ ^\ *[0-9]+/[0-9]+\ Test\ +#[0-9]+:\ .*\ Passed\ +[0-9.]+\ sec$ || "$line" =~ ^\ +Start\ +[0-9]+:\  ]]; then
        ((SECONDS - shown < 30)) && continue
        line="$name: $ended tests ended, $((SECONDS - started)) s so far"
      fi
      sed -E 's/ \.{4,}/ .../' <<<"$line"
    elif (($? > 128)); then
      echo "$name: $ended tests ended, $((SECONDS - started)) s so far"
    else
      break
    fi
    shown=$SECONDS
  done
}
status="${PIPESTATUS[0]}"
echo "$name: $((SECONDS - started)) s"
exit "$status"
