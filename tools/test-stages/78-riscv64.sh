#!/usr/bin/env bash
# riscv64: the Qt-free targets (engine, text rules, combcalc-cli and their
# tests) cross-built with Debian's g++-riscv64-linux-gnu and its own
# libraries, every test run under qemu-user (the sweeps at their small
# size, as on s390x), and its combcalc-cli against the x86-64 build's on
# random batch lines. Debian 12 has no riscv64 GMP or MPFR: GMP is built
# for the target from Debian's GMP source and MPFR from Debian's MPFR source
# (tools/flint-from-source.sh), each once for each source version into the
# cache of common.sh, for the exact counts; the partition numbers come from
# the project's formula on MPFR (no FLINT), and the toolchain file leaves
# out the oracle tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/tools/install-deps.sh" riscv64
library_from_source gmp libgmp-dev riscv64-linux-gnu "$ROOT/tools/gmp-from-source.sh"
gmp="$library_prefix"
mpfr="$COMBCALC_CACHE/lib/riscv64-mpfr"
step "MPFR for riscv64, built once into $mpfr" \
  "$ROOT/tools/flint-from-source.sh" "$mpfr" "$gmp" "$JOBS" riscv64-linux-gnu
cross_build riscv64 riscv64-linux-gnu "UCB RISC-V" -DCOMBCALC_GMP_ROOT="$gmp" \
  -DCOMBCALC_MPFR_ROOT="$mpfr" -DCOMBCALC_TEST_SIZE=small
if readelf -d "$build/cli/combcalc-cli" | grep -q 'NEEDED.*libQt'; then fail "combcalc-cli links Qt"; fi
cross_test "qemu-riscv64-static -L /usr/riscv64-linux-gnu"
