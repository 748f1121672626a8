#!/usr/bin/env bash
# The main build with warnings as errors, and every ctest test but the
# browser tests (label web), which stage 80 runs once it has built the site.
set -euo pipefail
build="$ROOT/build"
cmake -S "$ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOMBCALC_WERROR=ON \
  -DCOMBCALC_BUILD_TESTS=ON -DCOMBCALC_BUILD_BENCH=ON
cmake --build "$build" --parallel "$JOBS"
ctest --test-dir "$build" --output-on-failure --parallel "$JOBS" -LE web
