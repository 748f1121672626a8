#!/usr/bin/env bash
# Set-up, build and run every test: each stage in tools/test-stages (the
# numbered scripts; common.sh is what they share) runs in name order with
# ROOT (the source tree) and JOBS exported; the first stage that fails ends
# the run. Everything that the stages fetch from outside (the Debian
# packages of every list, the Debian sources of the libraries built here,
# the npm packages) is fetched first, so that a network fault ends the run
# at its start, with apt's or npm's reason.
set -euo pipefail
export ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export JOBS="$(nproc)"
source "$ROOT/tools/test-stages/common.sh"
SECONDS=0
echo "=== fetching: the Debian packages, sources and npm packages that the stages need"
# One apt round for every list that a stage installs; npm's only where no
# npm is there (a Node from elsewhere brings its own, and conflicts with
# Debian's).
lists=(run test arm64 i386 s390x riscv64 windows web browser)
command -v npm >/dev/null || lists+=(npm)
"$ROOT/tools/install-deps.sh" "${lists[@]}"
# ccache comes with the test list; its figures at the end are this run's.
ccache_env
ccache --zero-stats >/dev/null
while read -r package; do
  "$ROOT/tools/debian-source.sh" "$package" </dev/null
done < <(grep -Ev '^\s*(#|$)' "$ROOT/tools/debian-sources.txt")
while read -r name version; do
  npm_package "$name" "$version" </dev/null
done < <(grep -Ev '^\s*(#|$)' "$ROOT/tools/npm-packages.txt")
timings="$(printf '%-24s %5d s' fetching "$SECONDS")"$'\n'
echo "=== fetched in $SECONDS s; caches in $COMBCALC_CACHE"
for stage in "$ROOT"/tools/test-stages/[0-9][0-9]-*.sh; do
  name="$(basename "$stage")"
  echo "=== $name: $(sed -n '2s/^# //p' "$stage")"
  started=$SECONDS
  bash "$stage"
  echo "=== $name passed in $((SECONDS - started)) s"
  timings+="$(printf '%-24s %5d s' "$name" $((SECONDS - started)))"$'\n'
done
printf '=== stage times (%s cores)\n%s' "$JOBS" "$timings"
printf '=== %d s in all; ccache: %s\n' "$SECONDS" "$(ccache --print-stats 2>/dev/null | awk -F'\t' '$1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 } $1 == "cache_miss" { misses = $2 } END { printf "%d hits, %d misses", hits, misses }')"
echo "=== all test stages passed"
