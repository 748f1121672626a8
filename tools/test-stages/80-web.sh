#!/usr/bin/env bash
# The web edition: built by tools/web.sh (emscripten, into build-web/),
# combcalc-cli.js under Node against the native combcalc-cli on random batch
# lines (in the C locale and with ","), the page in headless Chromium
# (web/tests/browser_test.py: layout against the tables and the desktop
# window, the one-column layout on a phone and a touch tablet, accessible
# texts and their language as the desktop window chooses it, keys, a
# computation in every block, the error road, the exact count's popover
# (its place and its copy of every digit) and error line in both languages,
# each count on a worker of its own and its dropping, separator, wait
# state, the spoken result, the installable app offline, after a new build
# (its notice and reload)
# and with a changed or lost cache entry, Content-Security-Policy, axe-core's rules,
# the page opened from disk, and the worker's module against the native
# combcalc-cli on 10 000 random lines; ctest -L web of the main build, which
# this stage configures with the site), and its figures (web/tests/measure.py).
# About 8 minutes on two cores, GMP's build (2.5 minutes, once into the
# cache) included; the first run on a machine also builds MPFR and FLINT
# for WebAssembly (about 10 minutes on six busy cores), once into the cache.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/tools/install-deps.sh" browser
axe_version="$(sed -n 's/^axe-core \([0-9.]*\)$/\1/p' "$ROOT/tools/npm-packages.txt")"
scratch_folder
export XDG_RUNTIME_DIR="$scratch"
SECONDS=0
lap() {  # lap NAME: the time since the last lap
  printf '%-34s %4d s\n' "$1" "$SECONDS" >>"$scratch/laps"
  SECONDS=0
}

"$ROOT/tools/web.sh"
site="$ROOT/build-web"
wasm="$ROOT/build-wasm"
bytes=$(find "$site" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
((bytes <= 2 * 1024 * 1024)) || fail "build-web holds $bytes bytes, more than 2 MiB"
[[ -f "$site/index.html" ]] || fail "no index.html in build-web"
lap "build (tools/web.sh)"

"$ROOT/tools/run-ctest.sh" "$wasm"
lap "ctest of the emscripten build"

# axe-core, the accessibility rules the browser tests run, from the npm
# registry into the cache, once for each version (tools/test.sh fetches it
# before its first stage).
npm_package axe-core "$axe_version"
axe="$npm_folder"
lap "axe-core $axe_version (npm)"

# The native reference: the main build (stage 10), configured so that the
# browser tests join its ctest with this site's folder, and the Qt window's
# controls for them.
build="$main_build"
configure_main_build "$site" "$axe/axe.min.js"
build_main combcalc-cli window_controls_dump
native="$build/cli/combcalc-cli"
node_cli="node $wasm/cli/combcalc-cli.js"
compare() {  # compare NAME LINES REFERENCE OTHER [OPTION...]: compare-batch.sh as a step, its line kept
  local name="$1"
  shift
  step --show "$name" bash "$ROOT/tools/compare-batch.sh" "$@" | tee -a "$scratch/compare"
}
compare "100 000 lines under Node" 100000 "$native" "$node_cli"
compare "20 000 lines with ','" 20000 "env LC_ALL=de_DE.UTF-8 $native" "env LC_ALL=de_DE.UTF-8 $node_cli"
# The exact counts from GMP built for WebAssembly against the machine's.
compare "20 000 lines with --exact" 20000 "$native" "$node_cli" --exact
lap "combcalc-cli.js against combcalc-cli"

echo "--- the page's browser tests in headless Chromium (a line for each test)"
# The test writes its log and pictures here; none may be left from a run before.
browser="$build/tests/web_browser_test"
rm -rf "$browser"
ctest --test-dir "$build" -L web --no-tests=error --output-on-failure >"$scratch/ctest-web" 2>&1 &
ctest_pid=$!
# unittest's line for each test, as it ends, with the time so far; tail
# fails where the log did not exist yet when it started, which says
# nothing about the tests (ctest's status does).
started=$SECONDS
{ tail -n +1 -F --pid="$ctest_pid" "$browser/browser.log" 2>/dev/null || true; } | while IFS= read -r line; do
  if [[ "$line" == *' ... '* ]]; then printf '%4d s %s\n' $((SECONDS - started)) "$line"; fi
done
wait "$ctest_pid" || { cat "$scratch/ctest-web"; fail "browser tests failed"; }
tail -n 3 "$browser/browser.log"
for picture in screenshot-web screenshot-phone; do
  file -b "$browser/$picture.png" | grep -q '^PNG image data' || fail "no $picture.png"
done
lap "browser tests (ctest -L web)"

step --show "the page's figures in headless Chromium" \
  /usr/bin/python3 "$ROOT/web/tests/measure.py" --site "$site" --clicks 10 --loads 3 | tee "$scratch/figures"
lap "figures (headless Chromium)"

echo "--- 80-web summary"
grep -h '^compare-batch' "$scratch/compare"
grep -E '^(Ran|OK|FAILED)' "$browser/browser.log" | tr '\n' ' '
echo
grep -oE "(Chromium's installability errors: .*|axe-core with the error box open: .*|ready offline in [0-9]+ ms)" "$browser/browser.log" || true
grep -E '^(page ready|typical click|slowest exact count|build folder)' "$scratch/figures" | sed 's/ in [0-9]* files:.*//'
echo "slowest click of a block: $(awk '/^slowest known click/ { clicks = 1; next } /^[^ ]/ { clicks = 0 } clicks && /^  Button/ { if ($3 > worst) { worst = $3; line = $2 " " $3 " ms" } } END { print line }' "$scratch/figures")"
cat "$scratch/laps"
echo "80-web: the web edition builds, computes the same texts and passes its browser tests"
