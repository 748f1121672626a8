#!/usr/bin/env bash
# The portable engine on this machine: the software extended real and no
# x86 vector code, the form every processor without the x87 unit gets. The
# whole ctest passes on it, and its combcalc-cli prints the same lines as
# the x87 build's (stage 10) on a million random batch lines.
set -euo pipefail
build="$ROOT/build-soft"
cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOMBCALC_WERROR=ON \
  -DCOMBCALC_SOFT_EXTENDED=ON -DCOMBCALC_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$JOBS" >/dev/null
"$ROOT/tools/run-ctest.sh" "$build"
"$ROOT/tools/main-build.sh" combcalc-cli
bash "$ROOT/tools/compare-batch.sh" 1000000 "$ROOT/build/tools/combcalc-cli" "$build/tools/combcalc-cli"
