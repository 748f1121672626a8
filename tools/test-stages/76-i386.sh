#!/usr/bin/env bash
# 32-bit x86 (i386): built with Debian's g++-i686-linux-gnu and the i386
# libraries of multiarch, the x87 unit with no SSE in the baseline, run
# natively by the x86-64 kernel: the whole ctest with the sweeps at their
# small size, as in every cross stage (stage 10 runs them at their plain
# size), its combcalc-cli against the x86-64 build's on random batch lines,
# and the i386 Debian packages.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/tools/install-deps.sh" i386
scratch_folder
# FLINT is left out: Debian's libflint-dev is not multiarch, so its i386
# package would take the place of the machine's own. p(n) comes from the
# project's formula on MPFR, as on the other cross targets.
cross_build i386 i686-linux-gnu "ELF 32-bit LSB .* Intel 80386" -DCOMBCALC_BUILD_BENCH=OFF \
  -DCOMBCALC_FLINT=OFF -DCOMBCALC_TEST_SIZE=small
cross_test ""

cross_packages i386
grep -q 'libqt6widgets6' <<<"$(dpkg-deb -f "$build/combcalc_${version}_i386.deb" Depends)" ||
  fail "combcalc's Depends lacks libqt6widgets6"
[[ "$(LC_ALL=C "$unpacked/usr/bin/combcalc-cli" Combinations 2 5)" == 0.0166666666666667 ]] ||
  fail "the packaged combcalc-cli gives a wrong result"
