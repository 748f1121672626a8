#!/usr/bin/env bash
# s390x, big-endian: the Qt-free targets (engine, text rules, combcalc-cli
# and their tests) cross-built with Debian's g++-s390x-linux-gnu and its own
# libraries, GMP and MPFR from the sysroot of tools/install-deps.sh, every
# test run under qemu-user (the oracle at a tenth of its sample), and its
# combcalc-cli against the x86-64 build's on random batch lines.
set -euo pipefail
"$ROOT/tools/install-deps.sh" s390x
build="$ROOT/build-s390x"
fail() {
  echo "77-s390x: $*" >&2
  exit 1
}
# No debug information: nothing here reads it, and it costs a fifth to a
# third of the compile time.
cmake -S "$ROOT" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/s390x-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCOMBCALC_WERROR=ON -DCOMBCALC_TEST_SIZE=small >/dev/null
cmake --build "$build" --parallel "$JOBS" >/dev/null
file "$build/tools/combcalc-cli" | grep -q "MSB .* IBM S/390" || fail "combcalc-cli is not an s390x program"
if readelf -d "$build/tools/combcalc-cli" | grep -q 'NEEDED.*libQt'; then fail "combcalc-cli links Qt"; fi
"$ROOT/tools/run-ctest.sh" "$build"

"$ROOT/tools/main-build.sh" combcalc-cli

bash "$ROOT/tools/compare-batch.sh" 100000 "$ROOT/build/tools/combcalc-cli" \
  "qemu-s390x-static -L /usr/s390x-linux-gnu $build/tools/combcalc-cli"
