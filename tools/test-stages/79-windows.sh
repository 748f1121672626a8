#!/usr/bin/env bash
# Windows x64: cross-built with mingw-w64 against GMP, MPFR and qtbase built
# from Debian's sources (tools/windows.sh, the libraries cached outside the
# clone), every test run under wine on Xvfb, its combcalc-cli against the
# x87 build's on random batch lines, and the installer installed into a
# fresh wine prefix, started, clicked and uninstalled.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/tools/install-deps.sh" windows
scratch_folder
failure_logs="$scratch"
build="$ROOT/build-windows"

# One wine prefix for the build's tests, kept beside the build so that later
# runs skip its set-up; no Mono or Gecko (the prompts to install them would
# wait for a click). wine's Windows programs draw on Xvfb, and the window
# tests' Qt uses its Windows plugin there: Windows' Qt has no offscreen one.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
start_xvfb "$scratch" 1024x768x24
# A window manager gives wine's windows the keyboard focus, as a desktop does.
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
background_pids+=($!)
# One wine server for all the tests' programs, instead of one each, and
# wine's own services started once beside it, with no output: a service
# that a test's program started would hold that test's output open, and
# ctest would wait for it until the server ends. Both end with the stage.
# A new prefix is set up first, by a server of its own that ends with the
# set-up: with the set-up's server kept on, every window test took 20 s
# longer.
# wine makes the prefix's folder, but not the folders above it.
mkdir -p "$build"
if [[ ! -d "$WINEPREFIX/drive_c" ]]; then
  wineboot --init </dev/null >/dev/null 2>&1
  wineserver -w
fi
wineserver -p
wineboot </dev/null >/dev/null 2>&1
end_wine() {
  local prefix
  for prefix in "$build/wine" "$scratch/user"; do
    [[ -d "$prefix" ]] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  done
}
trap 'stop_background; end_wine; rm -rf "$scratch"' EXIT

# A line every 30 s while it builds: qtbase alone takes half an hour on two
# cores the first time.
step "the Windows build (tools/windows.sh)" "$ROOT/tools/windows.sh" "$build" -DCOMBCALC_BUILD_TESTS=ON
file "$build/cli/combcalc-cli.exe" | grep -q "PE32+ executable (console) x86-64" ||
  fail "combcalc-cli.exe is not a Windows x64 console program"
file "$build/combcalc.exe" | grep -q "PE32+ executable (GUI) x86-64" ||
  fail "combcalc.exe is not a Windows x64 GUI program"

# The programs run here directly, outside ctest, find Qt's DLLs as the
# build's emulator does (cmake/toolchains/x86_64-w64-mingw32.cmake).
export WINEPATH="Z:$(sed -n 's/^COMBCALC_WINDOWS_LIBRARIES:[A-Z]*=//p' "$build/CMakeCache.txt")/qt/bin"
# The desktop process that wine starts for the first window, started here
# by the program that dumps the window's controls (read for the clicks
# below), for the same reason: into a file, which it may hold open.
QT_QPA_PLATFORM=windows wine "$build/tests/window_controls_dump.exe" </dev/null \
  >"$scratch/controls.json" 2>/dev/null
geometry="$(cat "$scratch/controls.json")"
# Every test, each GoogleTest program in one wine process (tests/CMakeLists.txt)
# and the window's one at a time, but for these cases, which are left to the
# native stages:
# - the two that hold each label to its design size: their text is drawn in
#   wine's fonts, not Windows' own, and comes out taller;
# - the slowest, which take from 35 s to over 2 minutes each under wine (a
#   real window's menus and repaints through wine's X driver) where the
#   other window tests take about 1 to 2 s each: the random texts and
#   clicks, the newer click dropping an older slow count, and the context
#   menu in each language.
left_out=(MainWindowTest.EveryControlStandsWhereTheLayoutPutsIt
  MainWindowTest.LabelsReachUnderOtherControlsOnly WindowAbuseTest.RandomTextsAndClicks
  ExactCountGuiTest.ANewClickOnTheBlockDropsTheOlderCount AccessibleTextTest.TheContextMenuSpeaksTheChosenLanguage)
# Each matches wherever it stands in a case's full name, as a parameterized
# suite's instance prefix and parameter suffix.
wine_left_out="$(printf '*%s*:' "${left_out[@]}")"
# Now and then one of many wine programs started together ends at once,
# with no output; a test is failed only when its second run fails too.
GTEST_FILTER="-${wine_left_out%:}" LC_ALL=C "$ROOT/tools/run-ctest.sh" "$build" --repeat until-pass:2
configure_main_build
build_main combcalc-cli
wine_cli="wine $build/cli/combcalc-cli.exe"
bash "$ROOT/tools/compare-batch.sh" 100000 "$main_build/cli/combcalc-cli" "$wine_cli"
bash "$ROOT/tools/compare-batch.sh" 100000 "$main_build/cli/combcalc-cli" "$wine_cli" --exact

# --- the installer, in a wine prefix of its own -------------------------------
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
caption="$(sed -n 's/.*kWindowCaption = "\(.*\)";/\1/p' "$ROOT/definition/main_window_definition.h")"
setup="$build/combcalc-$version-windows-x64-setup.exe"
export WINEPREFIX="$scratch/user"
wineboot --init >"$scratch/wineboot.log" 2>&1
wineserver -w
windows_folder() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
installed="$(windows_folder LOCALAPPDATA)/Programs/combcalc"
start_menu="$(windows_folder APPDATA)/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\combcalc'
temporary="$(windows_folder TEMP)"
# listing: every path under C:, but for what the temporary folder holds and
# the user's programs folder itself (see the uninstall below).
listing() {
  local programs temporary_files
  programs="./$(realpath --relative-to="$WINEPREFIX/drive_c" "$(dirname "$installed")")"
  temporary_files="./$(realpath --relative-to="$WINEPREFIX/drive_c" "$temporary")/*"
  (cd "$WINEPREFIX/drive_c" && find . -path "$temporary_files" -prune -o -print) | grep -vx "$programs" | sort
}
listing >"$scratch/before"

wine "$setup" /S
wineserver -w
[[ -f "$installed/combcalc.exe" && -f "$installed/uninstall.exe" ]] ||
  fail "the installer put no combcalc.exe and uninstall.exe into $installed"
diff -r -x uninstall.exe "$build/package/combcalc" "$installed" >"$scratch/installed.log" ||
  fail "the installed folder is not the package's"
[[ -f "$start_menu/$caption.lnk" ]] || fail "no Start-menu entry '$caption'"
wine reg query "$uninstall_key" /v QuietUninstallString >"$scratch/uninstall-key.log" 2>&1 ||
  fail "no uninstaller registered under $uninstall_key"
echo "$script_name: installed into $installed, with its Start-menu entry and uninstaller"

# The installed window: its caption, a click's result read from the result
# box through the clipboard, and an error box titled by the installed
# program's file name.
wine "$(winepath -w "$installed/combcalc.exe")" >"$scratch/combcalc.log" 2>&1 &
program_pid=$!
background_pids+=("$program_pid")
window=""
for _ in $(seq 150); do
  window="$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n1 || true)"
  [[ -n "$window" ]] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the installed combcalc.exe ended early"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window with the caption '$caption' appeared"
sleep 1
# The client area's corner on the screen, where the controls' places count
# from.
X="$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {print $4}')"
Y="$(xwininfo -id "$window" | awk '/Absolute upper-left Y:/ {print $4}')"
# click CONTROL: the middle of the control named CONTROL, in screen pixels.
click() {
  local entry
  entry="$(grep -F "\"name\":\"$1\"" <<<"$geometry")" || fail "the window has no $1"
  local left top width height
  left="$(sed 's/.*"left":\([0-9]*\).*/\1/' <<<"$entry")"
  top="$(sed 's/.*"top":\([0-9]*\).*/\1/' <<<"$entry")"
  width="$(sed 's/.*"width":\([0-9]*\).*/\1/' <<<"$entry")"
  height="$(sed 's/.*"height":\([0-9]*\).*/\1/' <<<"$entry")"
  xdotool mousemove --sync $((X + left + width / 2)) $((Y + top + height / 2)) click 1
  sleep 0.2
}
# IntPower with n = 2 and k = 10 in the first block.
click Edit2
xdotool key ctrl+a
xdotool type 2
click Edit1
xdotool key ctrl+a
xdotool type 10
click Button1
click Edit3
xdotool key ctrl+a ctrl+c
sleep 0.5
result="$(xclip -o -selection clipboard 2>/dev/null || true)"
[[ "$result" == 1024 ]] || fail "the first block's click gave '$result', not 1024"
click Edit1
xdotool key ctrl+a
xdotool type abc
click Button1
error_box=""
for _ in $(seq 50); do
  error_box="$(xdotool search --onlyvisible --name '^combcalc$' 2>/dev/null | head -n1 || true)"
  [[ -n "$error_box" ]] && break
  sleep 0.1
done
[[ -n "$error_box" ]] || fail "a bad k text showed no error box titled combcalc"
xdotool key Return
# Alt+F4 is openbox's close key: WM_DELETE_WINDOW, which wine hands on as
# WM_CLOSE, as from the close button.
xdotool windowactivate --sync "$window"
xdotool key alt+F4
wait_for_exit "$program_pid" 100
[[ "$exit_status" == 0 ]] ||
  fail "the installed combcalc.exe did not end with status 0 on closing (${exit_status:-still running})"
echo "$script_name: the installed window '$caption' computed 1024 and showed the error box 'combcalc'"

wine "$installed/uninstall.exe" /S
# The uninstaller runs from a copy of itself, which it starts and leaves.
wineserver -w
[[ ! -e "$installed" ]] || fail "the uninstaller left $installed"
[[ ! -e "$start_menu/$caption.lnk" ]] || fail "the uninstaller left the Start-menu entry"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller left $uninstall_key"
# The uninstaller's copy in the temporary folder is deleted at Windows' next
# start, as wineboot's restart does here; its empty folder stays, as on
# Windows. The user's programs folder is Windows' own, which every program
# installed for the user shares, and stays too.
wineboot -r </dev/null >/dev/null 2>&1
wineserver -w
[[ -z "$(find "$temporary" -type f)" ]] || fail "the uninstaller left $(find "$temporary" -type f | head -n1)"
listing >"$scratch/after"
diff "$scratch/before" "$scratch/after" >"$scratch/left.log" || fail "the uninstaller left files behind"
echo "$script_name: uninstalled, nothing left behind"
