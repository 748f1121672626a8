#!/usr/bin/env bash
# The web edition: built by tools/web.sh (emscripten, into build-web/, with
# GNU GMP built for WebAssembly on a fresh clone), combcalc-cli.js under
# Node against the native combcalc-cli on random batch lines (in the C
# locale, with ",", and with --exact), the page in headless Chromium
# (web/tests/browser_test.py: layout against the tables and the desktop
# window, accessible texts in both languages, keys, a computation in every
# block, the error road, the exact count's popover and error line in both
# languages, separator, wait state, Content-Security-Policy, the page
# opened from disk, and the worker's module against the native combcalc-cli
# on 10 000 random lines), and its figures (web/tests/measure.py).
# About 6 minutes on two cores, GMP's build included.
set -euo pipefail
"$ROOT/tools/install-deps.sh" browser
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "80-web: $*" >&2
  exit 1
}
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

ctest --test-dir "$wasm" --output-on-failure
lap "ctest of the emscripten build"

# The native reference: the main build (stage 10) and the Qt window's
# controls for the browser tests.
build="$ROOT/build"
cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOMBCALC_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$JOBS" --target combcalc-cli window_controls_dump >/dev/null
native="$build/tools/combcalc-cli"
node_cli="node $wasm/tools/combcalc-cli.js"
bash "$ROOT/tools/compare-batch.sh" 100000 "$native" "$node_cli" | tee "$scratch/compare-c"
bash "$ROOT/tools/compare-batch.sh" 20000 "env LC_ALL=de_DE.UTF-8 $native" \
  "env LC_ALL=de_DE.UTF-8 $node_cli" | tee "$scratch/compare-de"
# The exact counts from GMP built for WebAssembly against the machine's.
bash "$ROOT/tools/compare-batch.sh" 20000 "$native" "$node_cli" --exact | tee "$scratch/compare-exact"
lap "combcalc-cli.js against combcalc-cli"

# The desktop window's controls, spoken in English and in Russian.
for language in en ru; do
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" "$build/tests/window_controls_dump" "$language" \
    >"$scratch/desktop-$language.jsonl" 2>/dev/null
done
/usr/bin/python3 "$ROOT/web/tests/browser_test.py" --site "$site" \
  --desktop-controls "en=$scratch/desktop-en.jsonl" --desktop-controls "ru=$scratch/desktop-ru.jsonl" \
  --native-cli "$native" \
  --screenshot "$scratch/screenshot-web.png" \
  2>"$scratch/browser.log" || { cat "$scratch/browser.log"; fail "browser tests failed"; }
tail -n 3 "$scratch/browser.log"
file -b "$scratch/screenshot-web.png" | grep -q '^PNG image data' || fail "no screenshot"
lap "browser tests (headless Chromium)"

/usr/bin/python3 "$ROOT/web/tests/measure.py" --site "$site" --clicks 10 --loads 3 | tee "$scratch/figures"
lap "figures (headless Chromium)"

echo "--- 80-web summary"
grep -h '^compare-batch' "$scratch/compare-c" "$scratch/compare-de" "$scratch/compare-exact"
grep -E '^(Ran|OK|FAILED)' "$scratch/browser.log" | tr '\n' ' '
echo
grep -E '^(page ready|typical click|slowest exact count|build folder)' "$scratch/figures" | sed 's/ in [0-9]* files:.*//'
echo "slowest click of a block: $(awk '/^slowest known click/ { clicks = 1; next } /^[^ ]/ { clicks = 0 } clicks && /^  Button/ { if ($3 > worst) { worst = $3; line = $2 " " $3 " ms" } } END { print line }' "$scratch/figures")"
cat "$scratch/laps"
echo "80-web: the web edition builds, computes the same texts and passes its browser tests"
