#!/usr/bin/env bash
# Starts the real calculator on a virtual X server with a window manager
# (Xvfb and openbox), waits for its window, writes a PNG of the window with
# its frame (docs/screenshot.png unless told otherwise), checks that the
# frame stands where centring on the screen puts it and that the focus
# comes back to the OK button after an error box, and closes the window with
# the window manager's close key, which must end the program with status 0.
#
#   tools/screenshot.sh [PROGRAM [OUTPUT.png]]
#
# PROGRAM defaults to build/combcalc, the main build's (tools/test-stages/
# common.sh), which is built first when missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/test-stages/common.sh"
program="${1:-$main_build/combcalc}"
output="${2:-$ROOT/docs/screenshot.png}"
screen_width=1024
screen_height=768

for tool in Xvfb openbox xdotool xwininfo import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh test installs it)"
done
if [[ ! -x "$program" && -z "${1:-}" ]]; then
  configure_main_build
  build_main combcalc
fi

scratch_folder
failure_logs="$scratch"
start_xvfb "$scratch" "${screen_width}x${screen_height}x24"
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
background_pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch" "$program" >"$scratch/combcalc.log" 2>&1 &
program_pid=$!
background_pids+=("$program_pid")

window=""
for _ in $(seq 100); do
  window="$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n1 || true)"
  [[ -n "$window" ]] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended early"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window appeared"
# The frame is the window manager's parent of the program's window. It is
# centred once its size is known, a few event-loop rounds after mapping.
frame_geometry() {
  local frame info
  frame="$(xwininfo -id "$window" -children | awk '/Parent window id:/ {print $4}')"
  info="$(xwininfo -id "$frame")"
  frame_left="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")"
  frame_top="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")"
  frame_width="$(awk '/Width:/ {print $2}' <<<"$info")"
  frame_height="$(awk '/Height:/ {print $2}' <<<"$info")"
  frame_id="$frame"
}
for _ in $(seq 100); do
  frame_geometry
  expected_left=$(((screen_width - frame_width) / 2))
  expected_top=$(((screen_height - frame_height) / 2))
  ((frame_width > 792 && frame_left == expected_left && frame_top == expected_top)) && break
  sleep 0.1
done
client_info="$(xwininfo -id "$window")"
client_width="$(awk '/Width:/ {print $2}' <<<"$client_info")"
client_height="$(awk '/Height:/ {print $2}' <<<"$client_info")"
echo "client area ${client_width}x${client_height}, frame ${frame_width}x${frame_height} at ($frame_left, $frame_top)"
[[ "${client_width}x${client_height}" == 792x580 ]] || fail "the client area is ${client_width}x${client_height}"
((frame_left == expected_left && frame_top == expected_top)) ||
  fail "the frame is at ($frame_left, $frame_top), centred it would be at ($expected_left, $expected_top)"
# The first painting.
sleep 0.5

mkdir -p "$(dirname "$output")"
import -window "$frame_id" "$output"
echo "wrote $output"

# The error road with a real window manager: bad text in the focused k box
# of the A block, Tab to its OK button, Enter; the box closes with Enter and
# the focus must be back on the OK button, so Space raises the box again.
error_boxes() { xdotool search --onlyvisible --name '^combcalc$' 2>/dev/null | wc -l; }
wait_for_boxes() {
  for _ in $(seq 50); do
    (($(error_boxes) == $1)) && return 0
    sleep 0.1
  done
  return 1
}
xdotool type abc
xdotool key Tab Tab Tab Return
wait_for_boxes 1 || fail "Enter on the focused OK button showed no error box"
xdotool key Return
wait_for_boxes 0 || fail "Enter did not close the error box"
sleep 0.3
xdotool key space
wait_for_boxes 1 || fail "after the error box the focus was not back on the OK button"
xdotool key Return
wait_for_boxes 0 || fail "Enter did not close the second error box"
echo "error box shown and closed; the focus returned to the OK button"

# Alt+F4 is openbox's close key: WM_DELETE_WINDOW, as from the close button.
xdotool key alt+F4
wait_for_exit "$program_pid" 50
[[ -n "$exit_status" ]] || fail "the program did not end when its window was closed"
((exit_status == 0)) || fail "the program ended with status $exit_status"
echo "closed; exit status 0"
