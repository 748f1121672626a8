#!/usr/bin/env bash
# The real window on a virtual X server with openbox: client area, centring
# on the frame, focus back on the OK button after an error box, and exit
# status 0 on the window manager's close key (tools/screenshot.sh, with the
# picture written to a scratch file). Takes a few seconds.
set -euo pipefail
build="$ROOT/build"
"$ROOT/tools/main-build.sh" combcalc
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$ROOT/tools/screenshot.sh" "$build/combcalc" "$scratch/window.png"
