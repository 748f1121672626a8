#!/usr/bin/env bash
# arm64: cross-built with Debian's g++-aarch64-linux-gnu and the arm64
# libraries of multiarch, every test run under qemu-user (the oracle at a
# tenth of its sample), its combcalc-cli against the x87 build's on random
# batch lines, and the arm64 Debian package.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/tools/install-deps.sh" arm64
scratch_folder
triplet=aarch64-linux-gnu
cross_build arm64 "$triplet" "ARM aarch64" -DCOMBCALC_BUILD_BENCH=OFF -DCOMBCALC_TEST_SIZE=small
# A thread started under qemu-user hangs on this system, so the window's
# tests that wait for its work off the event loop (the slow exact counts
# and partition tables, and the random clicks of the abuse test, which reach
# them) skip themselves under the emulator (tests/window/window_fixture.h)
# and are left to the native stages (10 and 76). The exact counts' own
# threads are off in cross builds for the same reason.
cross_test "qemu-aarch64-static -L /usr/$triplet"

cross_packages arm64
depends="$(dpkg-deb -f "$build/combcalc_${version}_arm64.deb" Depends)"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
  grep -q "$library" <<<"$depends" || fail "combcalc's Depends lacks $library: $depends"
done
for program in combcalc combcalc-cli; do
  [[ -f "$unpacked/usr/bin/$program" ]] || fail "the packages hold no usr/bin/$program"
  file "$unpacked/usr/bin/$program" | grep -q "ARM aarch64" ||
    fail "the packaged $program is not an arm64 program"
done
