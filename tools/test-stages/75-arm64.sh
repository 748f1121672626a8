#!/usr/bin/env bash
# arm64: cross-built with Debian's g++-aarch64-linux-gnu and the arm64
# libraries of multiarch, every test run under qemu-user (the oracle at a
# tenth of its sample), its combcalc-cli against the x87 build's on random
# batch lines, and the arm64 Debian package.
set -euo pipefail
"$ROOT/tools/install-deps.sh" arm64
build="$ROOT/build-arm64"
triplet=aarch64-linux-gnu
fail() {
  echo "75-arm64: $*" >&2
  exit 1
}
# No debug information: nothing here reads it, and it costs a fifth to a
# third of the compile time.
cmake -S "$ROOT" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/$triplet.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCOMBCALC_WERROR=ON -DCOMBCALC_BUILD_BENCH=OFF \
  -DCOMBCALC_TEST_SIZE=small >/dev/null
cmake --build "$build" --parallel "$JOBS" >/dev/null
file "$build/tools/combcalc-cli" | grep -q "ARM aarch64" || fail "combcalc-cli is not an arm64 program"
# A thread started under qemu-user hangs on this system, so the window's
# counts computed off its event loop are left to the native stages (10 and
# 76): the tests that wait for one, and the random clicks of the abuse test,
# which reach them. The exact counts' own threads are off in cross builds
# for the same reason.
"$ROOT/tools/run-ctest.sh" "$build" \
  -E 'ExactCountGuiTest[.](ASlowCountIsPendingUntilItArrives|ASlowCountArrivesInTheOpenErrorBox|ANewClickOnTheBlockDropsTheOlderCount)|WindowAbuseTest[.]'

"$ROOT/tools/main-build.sh" combcalc-cli
bash "$ROOT/tools/compare-batch.sh" 100000 "$ROOT/build/tools/combcalc-cli" \
  "qemu-aarch64-static -L /usr/$triplet $build/tools/combcalc-cli"

(cd "$build" && cpack -G DEB >/dev/null 2>&1)
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
for package in combcalc combcalc-cli; do
  deb="$build/${package}_${version}_arm64.deb"
  [[ -f "$deb" ]] || fail "no $deb"
  [[ "$(dpkg-deb -f "$deb" Architecture)" == arm64 ]] || fail "$package's architecture is not arm64"
  dpkg-deb -x "$deb" "$unpacked"
  echo "75-arm64: $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"
done
depends="$(dpkg-deb -f "$build/combcalc_${version}_arm64.deb" Depends)"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libc6; do
  grep -q "$library" <<<"$depends" || fail "combcalc's Depends lacks $library: $depends"
done
for program in combcalc combcalc-cli; do
  [[ -f "$unpacked/usr/bin/$program" ]] || fail "the packages hold no usr/bin/$program"
  file "$unpacked/usr/bin/$program" | grep -q "ARM aarch64" ||
    fail "the packaged $program is not an arm64 program"
done
