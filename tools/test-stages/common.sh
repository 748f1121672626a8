# What the stages of tools/test.sh share, sourced by those that need it, by
# tools/screenshot.sh, tools/screen-reader-check.sh and the package checks;
# tools/test.sh runs only the numbered files here as stages.
#
# ROOT (the source tree) and JOBS (build and test parallelism) are what
# tools/test.sh exports; a script run by hand gets this tree and every core.
ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
JOBS="${JOBS:-$(nproc)}"
export ROOT JOBS
script_name="$(basename "$0" .sh)"

# fail MESSAGE: ends the script with MESSAGE, after the script's name, on
# standard error, followed by the logs (*.log) of the folder named in
# failure_logs when a script sets it to where its background programs
# write theirs.
failure_logs=""
fail() {
  echo "$script_name: $*" >&2
  local log
  if [[ -n "$failure_logs" ]]; then
    for log in "$failure_logs"/*.log; do
      [[ -s "$log" ]] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
  fi
  exit 1
}

# The programs a script starts in the background (Xvfb, a window manager,
# the window) go into background_pids; stop_background ends them, the last
# started first, so that none outlives the script or sees its server go.
background_pids=()
stop_background() {
  local i pid
  for ((i = ${#background_pids[@]} - 1; i >= 0; i--)); do
    kill "${background_pids[i]}" 2>/dev/null || true
  done
  for pid in "${background_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  background_pids=()
}

# scratch_folder: sets scratch to a new empty folder, removed when the script
# ends, after its background programs.
scratch_folder() {
  scratch="$(mktemp -d)"
  trap 'stop_background; rm -rf "$scratch"' EXIT
}

# start_xvfb FOLDER SCREEN: an X server of its own (SCREEN as WxHxDEPTH) for
# this script, named in DISPLAY; its log is FOLDER/xvfb.log. The server
# picks a free display and writes its number to FOLDER/display.
start_xvfb() {
  local folder="$1" screen="$2"
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
  background_pids+=($!)
  exec 3>&-
  for _ in $(seq 100); do
    [[ -s "$folder/display" ]] && break
    sleep 0.1
  done
  [[ -s "$folder/display" ]] || fail "Xvfb did not start"
  DISPLAY=":$(head -n1 "$folder/display")"
  export DISPLAY
}

# --- the main build -----------------------------------------------------------
# build/ (the x87 unit, warnings as errors, tests and benchmarks), which
# several stages share. Every one of them configures it here, with this one
# option list, so that the build a stage gets does not depend on the stages
# that ran before it; a stamp of the list saves the configure step when it
# is unchanged.
main_build="$ROOT/build"

# configure_main_build [SITE AXE]: with SITE (the web edition's folder) and
# AXE (axe-core's axe.min.js) the browser tests join the build's ctest under
# the label web; without them, they are left out again.
configure_main_build() {
  local site="${1:-}" axe="${2:-}"
  # Line tables only (-g1): enough for a backtrace, and the packages made
  # from this build are stripped; full debug information costs a fifth to a
  # third of the compile time.
  local options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
    -DCOMBCALC_WERROR=ON -DCOMBCALC_BUILD_TESTS=ON -DCOMBCALC_BUILD_BENCH=ON
    "-DCOMBCALC_WEB_SITE=$site" "-DCOMBCALC_WEB_AXE=$axe")
  local stamp="$main_build/combcalc-configured-with"
  if [[ ! -f "$main_build/CMakeCache.txt" || "$(cat "$stamp" 2>/dev/null)" != "${options[*]}" ]]; then
    cmake -S "$ROOT" -B "$main_build" "${options[@]}" >/dev/null
    echo "${options[*]}" >"$stamp"
  fi
}

# build_main [TARGET...]: builds the configured main build, all of it or the
# named targets.
build_main() {
  local targets=() target
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$main_build" --parallel "$JOBS" "${targets[@]}" >/dev/null
}

# --- the cross stages (75 to 78) ----------------------------------------------
# cross_build ARCH TRIPLET MACHINE [CMAKE OPTION...]: build-ARCH (set as
# build) from the toolchain file cmake/toolchains/TRIPLET.cmake with
# warnings as errors and the stage's options; fails unless file(1) describes
# its combcalc-cli with MACHINE (a grep pattern). No debug information:
# nothing here reads it, and it costs a fifth to a third of the compile time.
cross_build() {
  local arch="$1" triplet="$2" machine="$3"
  shift 3
  build="$ROOT/build-$arch"
  cmake -S "$ROOT" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCOMBCALC_WERROR=ON "$@" >/dev/null
  cmake --build "$build" --parallel "$JOBS" >/dev/null
  file "$build/cli/combcalc-cli" | grep -q "$machine" || fail "combcalc-cli is not a program for $arch"
}

# cross_test EMULATOR [CTEST OPTION...]: the cross build's ctest, then its
# combcalc-cli against the main build's on 100 000 random batch lines, run
# through EMULATOR ("" where this machine runs the target's programs itself).
cross_test() {
  local emulator="$1"
  shift
  "$ROOT/tools/run-ctest.sh" "$build" "$@"
  configure_main_build
  build_main combcalc-cli
  bash "$ROOT/tools/compare-batch.sh" 100000 "$main_build/cli/combcalc-cli" \
    "${emulator:+$emulator }$build/cli/combcalc-cli"
}

# cross_packages DEBARCH: the cross build's two Debian packages, each for
# DEBARCH, unpacked into unpacked (in the scratch folder); sets version.
cross_packages() {
  local debarch="$1" package deb
  (cd "$build" && cpack -G DEB >/dev/null 2>&1)
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
  unpacked="$scratch/unpacked"
  mkdir -p "$unpacked"
  for package in combcalc combcalc-cli; do
    deb="$build/${package}_${version}_$debarch.deb"
    [[ -f "$deb" ]] || fail "no $deb"
    [[ "$(dpkg-deb -f "$deb" Architecture)" == "$debarch" ]] || fail "$package's architecture is not $debarch"
    dpkg-deb -x "$deb" "$unpacked"
    echo "$script_name: $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"
  done
}
