#!/usr/bin/env bash
# The browser tests as one ctest test (the native build registers it when
# configured with COMBCALC_WEB_SITE): the desktop window's controls for the
# browsers' languages - English, Russian, and English for German, which the
# window does not speak - then web/tests/browser_test.py against them and
# the native combcalc-cli. OUT receives the log and the two screenshots.
#
#   run_browser_test.sh SITE WINDOW_CONTROLS_DUMP COMBCALC_CLI OUT [AXE_MIN_JS]
set -euo pipefail
site="$1" dump="$2" cli="$3" out="$4" axe="${5:-}"
mkdir -p "$out"
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
options=(--site "$site" --desktop-dump "$dump" --native-cli "$cli"
  --screenshot "$out/screenshot-web.png" --phone-screenshot "$out/screenshot-phone.png")
for language in en-US ru-RU de-DE; do
  QT_QPA_PLATFORM=offscreen "$dump" "$language" >"$out/desktop-$language.jsonl" 2>/dev/null
  options+=(--desktop-controls "$language=$out/desktop-$language.jsonl")
done
[[ -z "$axe" ]] || options+=(--axe "$axe")
status=0
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/browser_test.py" "${options[@]}" \
  2>"$out/browser.log" || status=$?
# ctest keeps what a test prints; the stage reads the log's summary lines.
cat "$out/browser.log" >&2
exit "$status"
