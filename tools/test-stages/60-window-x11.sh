#!/usr/bin/env bash
# The real window on a virtual X server with openbox: client area, centring
# on the frame, focus back on the OK button after an error box, and exit
# status 0 on the window manager's close key (tools/screenshot.sh, with the
# picture written to a scratch file). Takes a few seconds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
configure_main_build
build_main combcalc
scratch_folder
"$ROOT/tools/screenshot.sh" "$main_build/combcalc" "$scratch/window.png"
