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

# wait_for_exit PID TENTHS: waits at most TENTHS tenths of a second for the
# background program PID to end; sets exit_status to its status, or to
# nothing while it still runs. (Not in a command substitution: only this
# shell may wait for its own children.)
wait_for_exit() {
  local pid="$1" tenths="$2"
  exit_status=""
  for _ in $(seq "$tenths"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && exit_status=0 || exit_status=$?
      return 0
    fi
    sleep 0.1
  done
}

# scratch_folder: sets scratch to a new empty folder, removed when the script
# ends, after its background programs.
scratch_folder() {
  scratch="$(mktemp -d)"
  trap 'stop_background; rm -rf "$scratch"' EXIT
}

# step [--show] NAME COMMAND...: runs COMMAND (a program, or a function of
# this script, in a subshell: the variables it sets do not come back) with
# its output in a log, printing NAME with the running time and the log's
# last line every 30 s while it runs, and NAME with its time when it ends.
# --show prints the log after a success too. On failure the script fails
# with the log's last 100 lines, and the whole log is kept.
step() {
  local show=0
  if [[ "$1" == --show ]]; then show=1; shift; fi
  local name="$1"
  shift
  local log started=$SECONDS pid status=0 last
  log="$(mktemp "${TMPDIR:-/tmp}/combcalc-$script_name-XXXXXX.log")"
  "$@" >"$log" 2>&1 &
  pid=$!
  # tail returns as soon as the step's process is gone, timeout after 30 s.
  while ! timeout 30 tail --pid="$pid" -s 0.2 -f /dev/null; do
    last="$(tail -n 1 "$log" | cut -c 1-110)"
    printf '%s: %s: %d s so far%s\n' "$script_name" "$name" $((SECONDS - started)) "${last:+ ($last)}"
  done
  wait "$pid" || status=$?
  if ((status != 0)); then
    tail -n 100 "$log"
    fail "$name failed with status $status after $((SECONDS - started)) s (whole log: $log)"
  fi
  ((show == 0)) || cat "$log"
  rm -f "$log"
  printf '%s: %s: %d s\n' "$script_name" "$name" $((SECONDS - started))
}

# --- caches outside the clone -------------------------------------------------
# What a later run on this machine reuses, from whichever clone it runs:
# ccache's objects, the libraries built from source, the npm packages, the
# Debian sources they come from and the analysers' clean files. Nothing in
# it is needed: an empty folder only makes the run slower.
COMBCALC_CACHE="${COMBCALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/combcalc}"
export COMBCALC_CACHE

# ccache_env: every build that cmake configures from here on, and any
# compiler run through ccache, keeps its objects in COMBCALC_CACHE/ccache.
# Paths under ROOT are hashed relative to it and the build folder's own path
# not at all, so that another clone of the same sources finds them.
ccache_env() {
  command -v ccache >/dev/null || return 0
  export CCACHE_DIR="$COMBCALC_CACHE/ccache" CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
}
ccache_env

# configure_build [--with WRAPPER] BUILD CMAKE OPTION...: cmake's configure
# step of ROOT into BUILD (through WRAPPER, emcmake say) with ccache as the
# compiler launcher, skipped while BUILD keeps the stamp of the very same
# options and compiler (cmake --build configures again whenever a
# CMakeLists.txt changes). A build configured with other options is
# configured again in place.
configure_build() {
  local wrapper=()
  if [[ "$1" == --with ]]; then wrapper=("$2"); shift 2; fi
  local build="$1"
  shift
  local options=("$@")
  if command -v ccache >/dev/null; then
    options=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@")
  fi
  local stamp="$build/combcalc-configured-with" wanted="${CXX:-} ${wrapper[*]} ${options[*]}"
  if [[ ! -f "$build/CMakeCache.txt" || "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]]; then
    step "configure $(basename "$build")" "${wrapper[@]}" cmake -S "$ROOT" -B "$build" "${options[@]}"
    echo "$wanted" >"$stamp"
  fi
}

# build_targets BUILD [TARGET...]: builds the configured BUILD, all of it
# or the named targets, as one step.
build_targets() {
  local build="$1" targets=() target
  shift
  for target in "$@"; do targets+=(--target "$target"); done
  step "build $(basename "$build")${*:+ ($*)}" cmake --build "$build" --parallel "$JOBS" "${targets[@]}"
}

# library_from_source NAME PACKAGE TARGET SCRIPT [ARG...]: a library that
# Debian has no package of for TARGET, built by SCRIPT (called as
# SCRIPT PREFIX JOBS TARGET ARG...) from the Debian source of the machine's
# binary PACKAGE, into the cache: one folder for each source version,
# target and recipe (SCRIPT and ARG), so that a run from any clone builds
# it once. Sets library_prefix; a lock keeps two runs from building the
# same one at once.
library_from_source() {
  local name="$1" package="$2" target="$3" script="$4"
  shift 4
  local version recipe
  version="$(debian_source_version "$package")"
  recipe="$( (cat "$script"; echo "$*") | sha256sum | cut -c 1-12)"
  # No epoch (2:): a colon would split the folder in search paths.
  library_prefix="$COMBCALC_CACHE/lib/$name-${version#*:}-$target-$recipe"
  [[ -f "$library_prefix/.combcalc-built" ]] && return 0
  mkdir -p "$COMBCALC_CACHE/lib"
  local lock
  exec {lock}>"$library_prefix.lock"
  flock "$lock"
  if [[ ! -f "$library_prefix/.combcalc-built" ]]; then
    step "$name $version for $target, built once into $library_prefix" \
      "$script" "$library_prefix" "$JOBS" "$target" "$@"
    touch "$library_prefix/.combcalc-built"
  fi
  exec {lock}>&-
}

# debian_source_version PACKAGE: the source version of the machine's binary
# PACKAGE, else of the version apt would install.
debian_source_version() {
  local version
  version="$(dpkg-query -W -f='${source:Version}\n' "$1:$(dpkg --print-architecture)" 2>/dev/null | head -n 1 || true)"
  [[ -n "$version" ]] || version="$(dpkg-query -W -f='${source:Version}\n' "$1" 2>/dev/null | head -n 1 || true)"
  [[ -n "$version" ]] || version="$(apt-cache policy "$1" | awk '/Candidate:/ { print $2 }')"
  [[ -n "$version" && "$version" != "(none)" ]] || fail "apt knows no package $1"
  echo "$version"
}

# npm_package NAME VERSION: the npm package installed once into the cache
# (the registry is asked only while that version is missing there); sets
# npm_folder to its folder.
npm_package() {
  local name="$1" version="$2" prefix="$COMBCALC_CACHE/npm/$1-$2"
  npm_folder="$prefix/node_modules/$name"
  [[ "$(node -p "require('$npm_folder/package.json').version" 2>/dev/null)" == "$version" ]] && return 0
  command -v npm >/dev/null || "$ROOT/tools/install-deps.sh" npm
  rm -rf "$prefix"
  mkdir -p "$prefix"
  npm install --prefix "$prefix" --no-save --no-audit --no-fund --loglevel=error "$name@$version" >/dev/null ||
    fail "npm could not install $name@$version from $(npm config get registry) (see npm's message above)"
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
# several stages share, stage 40 its compilation database among them. Every
# one of them configures it here, with this one option list, so that the
# build a stage gets does not depend on the stages that ran before it.
main_build="$ROOT/build"

# configure_main_build [SITE AXE]: with SITE (the web edition's folder) and
# AXE (axe-core's axe.min.js) the browser tests join the build's ctest under
# the label web; without them, they are left out again.
configure_main_build() {
  local site="${1:-}" axe="${2:-}"
  # Line tables only (-g1): enough for a backtrace, and the packages made
  # from this build are stripped; full debug information costs a fifth to a
  # third of the compile time.
  configure_build "$main_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DCOMBCALC_WERROR=ON -DCOMBCALC_BUILD_TESTS=ON -DCOMBCALC_BUILD_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    "-DCOMBCALC_WEB_SITE=$site" "-DCOMBCALC_WEB_AXE=$axe"
}

# build_main [TARGET...]: builds the configured main build, all of it or the
# named targets.
build_main() {
  build_targets "$main_build" "$@"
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
  configure_build "$build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/$triplet.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
    -DCOMBCALC_WERROR=ON "$@"
  build_targets "$build"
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
  step --show "100 000 batch lines against the x86-64 build's" bash "$ROOT/tools/compare-batch.sh" 100000 \
    "$main_build/cli/combcalc-cli" "${emulator:+$emulator }$build/cli/combcalc-cli"
}

# cross_packages DEBARCH: the cross build's two Debian packages, each for
# DEBARCH, unpacked into unpacked (in the scratch folder); sets version.
cross_packages() {
  local debarch="$1" package deb
  step "cpack" bash -c 'cd "$1" && cpack -G DEB' cpack "$build"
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
