#!/usr/bin/env bash
# riscv64: the Qt-free targets (engine, text rules, combcalc-cli and their
# tests) cross-built with Debian's g++-riscv64-linux-gnu and its own
# libraries, every test run under qemu-user, and its combcalc-cli against
# the x86-64 build's on random batch lines. Debian 12 has no riscv64 GMP or
# MPFR: GMP is built for the target from Debian's GMP source (once, into
# build-riscv64-gmp), and the toolchain file leaves out the oracle tests.
set -euo pipefail
"$ROOT/tools/install-deps.sh" riscv64
build="$ROOT/build-riscv64"
fail() {
  echo "78-riscv64: $*" >&2
  exit 1
}
# No debug information: nothing here reads it, and it costs a fifth to a
# third of the compile time.
gmp="$ROOT/build-riscv64-gmp"
"$ROOT/tools/gmp-from-source.sh" "$gmp" "$JOBS" riscv64-linux-gnu
cmake -S "$ROOT" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/riscv64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCOMBCALC_WERROR=ON -DCOMBCALC_GMP_ROOT="$gmp" >/dev/null
cmake --build "$build" --parallel "$JOBS" >/dev/null
file "$build/tools/combcalc-cli" | grep -q "UCB RISC-V" || fail "combcalc-cli is not a riscv64 program"
if readelf -d "$build/tools/combcalc-cli" | grep -q 'NEEDED.*libQt'; then fail "combcalc-cli links Qt"; fi
"$ROOT/tools/run-ctest.sh" "$build"

"$ROOT/tools/main-build.sh" combcalc-cli

bash "$ROOT/tools/compare-batch.sh" 100000 "$ROOT/build/tools/combcalc-cli" \
  "qemu-riscv64-static -L /usr/riscv64-linux-gnu $build/tools/combcalc-cli"
