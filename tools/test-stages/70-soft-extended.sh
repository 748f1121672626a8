#!/usr/bin/env bash
# The portable engine on this machine: the software extended real and no
# x86 vector code, the form every processor without the x87 unit gets. The
# Qt-free suite (engine, text rules, combcalc-cli, the whole oracle sample)
# passes on it, and its combcalc-cli prints the same lines as the x87
# build's (stage 10) on a million random batch lines. The window's tests on
# the software type run in the arm64 stage.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build="$ROOT/build-soft"
# No debug information: nothing here reads it, and it costs a fifth to a
# third of the compile time.
configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOMBCALC_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCOMBCALC_SOFT_EXTENDED=ON -DCOMBCALC_QT=OFF \
  -DCOMBCALC_BUILD_BENCH=OFF
build_targets "$build"
"$ROOT/tools/run-ctest.sh" "$build"
configure_main_build
build_main combcalc-cli
step --show "a million batch lines against the x87 build's" \
  bash "$ROOT/tools/compare-batch.sh" 1000000 "$main_build/cli/combcalc-cli" "$build/cli/combcalc-cli"
