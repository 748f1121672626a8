#!/usr/bin/env bash
# AddressSanitizer + UndefinedBehaviorSanitizer build (-fno-sanitize-recover=all)
# of the engine, the text rules, the window and every test, run under ctest.
# The tests at their small size (a tenth of the oracle's random sample):
# here they are run for memory and undefined-behaviour faults, and stage 10
# runs them at their plain size for their values. Leaks that LeakSanitizer
# finds inside Qt's or fontconfig's own caches are suppressed by
# tools/lsan-suppressions.txt (none have shown up, so the file does not
# exist yet); nothing else is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build="$ROOT/build-asan"
# Line tables only (-g1): the reports' stack traces need no more, and full
# debug information costs a fifth to a third of the compile time.
configure_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCOMBCALC_SANITIZE=ON \
  -DCOMBCALC_WERROR=ON -DCOMBCALC_BUILD_BENCH=OFF -DCOMBCALC_TEST_SIZE=small
build_targets "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
suppressions="$ROOT/tools/lsan-suppressions.txt"
if [[ -f "$suppressions" ]]; then
  export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
fi
"$ROOT/tools/run-ctest.sh" "$build"
