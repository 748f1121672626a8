#!/usr/bin/env bash
# The main build, build/ (the x87 unit, warnings as errors, tests and
# benchmarks), which several stages share: configured by the first stage
# that needs it, then only built, all of it or the named targets.
#   tools/main-build.sh [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
# Line tables only (-g1): enough for a backtrace, and the packages made from
# this build are stripped; full debug information costs a fifth to a third
# of the compile time.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  -DCOMBCALC_WERROR=ON -DCOMBCALC_BUILD_TESTS=ON -DCOMBCALC_BUILD_BENCH=ON)
stamp="$build/combcalc-configured-with"
if [[ ! -f "$build/CMakeCache.txt" || "$(cat "$stamp" 2>/dev/null)" != "${options[*]}" ]]; then
  cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
  echo "${options[*]}" >"$stamp"
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" "${targets[@]}" >/dev/null
