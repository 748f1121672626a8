#!/usr/bin/env bash
# What the Orca screen reader says in the real window, by hand (it is no test
# stage: Orca and its speech stack are large, and their timing is a
# desktop's). Starts a private D-Bus session, Xvfb with openbox, Speech
# Dispatcher with eSpeak NG on a silent ALSA device, Orca with its debug log
# and the calculator; then, with keys as a user would press them, computes in
# the first block (k = 2, n = 3: 6), presses Enter on its OK button twice,
# types "abc" into its k box, presses Enter on OK again and closes the
# error box. Prints what Orca spoke after each Enter, and fails unless it
# said the result after each click and the message after the error, in
# whatever language Orca speaks (LANG).
#
#   tools/screen-reader-check.sh [PROGRAM [LOG-DIRECTORY]]
#
# PROGRAM defaults to build/combcalc; the logs stay in LOG-DIRECTORY (a new
# temporary one unless given). Installs tools/debian-packages-screenreader.txt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/test-stages/common.sh"
program="$(realpath "${1:-$main_build/combcalc}")"
[[ -x "$program" ]] || { echo "screen-reader-check: no program $program" >&2; exit 1; }
out="${2:-$(mktemp -d)}"
mkdir -p "$out"
out="$(realpath "$out")"

# The bus of this run ends with it, and with it every service it started.
if [[ "${COMBCALC_SCREEN_READER_SESSION:-}" != "$out" ]]; then
  "$ROOT/tools/install-deps.sh" run screenreader
  export COMBCALC_SCREEN_READER_SESSION="$out"
  exec dbus-run-session -- "$0" "$program" "$out"
fi

export HOME="$out/home" XDG_RUNTIME_DIR="$out/run" XDG_CONFIG_HOME="$out/home/.config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
trap stop_background EXIT
# The logs stay where they are, and Orca's debug log is too long to print.
fail() {
  echo "$script_name: $* (logs in $out)" >&2
  exit 1
}

start_xvfb "$out" 1280x1024x24
openbox --sm-disable >"$out/openbox.log" 2>&1 &
background_pids+=($!)

# eSpeak NG speaks into ALSA's null device: the speech is produced and timed
# as on a desktop, and nothing needs a sound card.
cp -r /etc/speech-dispatcher "$out/speechd"
printf 'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\n' >>"$out/speechd/speechd.conf"
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
speech-dispatcher -s -t 0 -C "$out/speechd" -L "$out" >"$out/speechd.log" 2>&1 &
background_pids+=($!)

# Orca has started once it speaks at all: what it says first ("Screen reader
# on.") is in the user's language, so only that it speaks is waited for.
orca --debug-file="$out/orca-debug.log" >"$out/orca.log" 2>&1 &
orca_pid=$!
background_pids+=("$orca_pid")
for _ in $(seq 200); do
  grep -q " - SPEECH OUTPUT: " "$out/orca-debug.log" 2>/dev/null && break
  sleep 0.1
done
grep -q " - SPEECH OUTPUT: " "$out/orca-debug.log" || fail "Orca did not start"

"$program" >"$out/combcalc.log" 2>&1 &
program_pid=$!
background_pids+=("$program_pid")
for _ in $(seq 100); do
  xdotool search --onlyvisible --pid "$program_pid" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 3

# Each Enter is marked with the time of day, as Orca stamps its log lines;
# the log is read once Orca has ended and written all of it.
marks=()
press_enter() {
  marks+=("$(date +%H:%M:%S.%6N) $1")
  xdotool key Return
  sleep 3
}

# The first block in the keyboard order: k box, n box, result box, OK.
xdotool key --delay 300 ctrl+a 2 Tab ctrl+a 3 Tab Tab
sleep 2
press_enter click
press_enter click-again
marks+=("$(date +%H:%M:%S.%6N) typing")
xdotool key --delay 300 shift+Tab shift+Tab shift+Tab ctrl+a a b c Tab Tab Tab
sleep 2
press_enter error
press_enter error-box-ok
# Orca keeps part of its log in a buffer until it ends: it is ended first,
# once its log has stood still for two seconds (at most half a minute), and
# waited for, so that its last words are in the log; only then does the
# rest go.
last_size=-1
quiet=0
for _ in $(seq 60); do
  size=$(stat -c %s "$out/orca-debug.log")
  if ((size == last_size)); then quiet=$((quiet + 1)); else quiet=0; fi
  ((quiet >= 4)) && break
  last_size=$size
  sleep 0.5
done
kill -TERM "$orca_pid" 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$orca_pid" 2>/dev/null || break
  sleep 0.1
done
stop_background

# What Orca spoke from each mark to the next.
printf '%s\n' "${marks[@]}" >"$out/marks"
awk -v out="$out" '
  FNR == NR { time[NR] = $1; name[NR] = $2; count = NR; next }
  / - SPEECH OUTPUT: / {
    stamp = $1
    for (i = count; i >= 1 && time[i] > stamp; i--) {}
    if (i < 1) next
    line = $0
    sub(/^[0-9:.]+ - SPEECH OUTPUT: /, "", line)
    sub(/ *\{.established.*$/, "", line)
    print line > (out "/after-" name[i] ".txt")
  }' "$out/marks" "$out/orca-debug.log"
for entry in "${marks[@]}"; do
  name="${entry#* }"
  [[ "$name" == typing ]] && continue
  echo "--- after Enter ($name):"
  cat "$out/after-$name.txt" 2>/dev/null || true
done

# The result as Orca announces a notification, with its word for one in
# the user's language: "'notification 6.'", "'уведомление 6.'".
spoken_result="^'([^']* )?6\.'$"
grep -Eq "$spoken_result" "$out/after-click.txt" || fail "the result was not spoken after the click"
grep -Eq "$spoken_result" "$out/after-click-again.txt" ||
  fail "the result was not spoken after the second click"
grep -q "is not a valid integer value" "$out/after-error.txt" || fail "the error was not spoken"
echo "screen-reader-check: Orca spoke the results and the error (logs in $out)"
