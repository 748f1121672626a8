#!/usr/bin/env bash
# The packaged window on a real X server: the class in WM_CLASS is what the
# desktop entry's StartupWMClass must name for launchers to match the two.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-stages/common.sh"
scratch_folder
failure_logs="$scratch"

wm_class="$(sed -n 's/^StartupWMClass=//p' "$destdir/usr/share/applications/$app_id.desktop")"
start_xvfb "$scratch" 1280x1024x24
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch" "$unpacked/usr/bin/combcalc" >"$scratch/window.log" 2>&1 &
window_pid=$!
background_pids+=("$window_pid")
actual_class=""
for _ in $(seq 100); do
  for window in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    class_line="$(xprop -id "$window" WM_CLASS 2>/dev/null || true)"
    if [[ "$class_line" == *'= "'* ]]; then
      actual_class="$(sed 's/.*", "\(.*\)"$/\1/' <<<"$class_line")"
    fi
  done
  [[ -n "$actual_class" ]] && break
  kill -0 "$window_pid" 2>/dev/null || fail "packaged combcalc ended early"
  sleep 0.1
done
[[ -n "$actual_class" ]] || fail "packaged combcalc showed no window with a WM_CLASS"
echo "WM_CLASS class of the packaged combcalc: $actual_class"
[[ "$actual_class" == "$wm_class" ]] || fail "StartupWMClass is '$wm_class', the window's class is '$actual_class'"
