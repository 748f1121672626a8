#!/usr/bin/env bash
# 32-bit x86 (i386): built with Debian's g++-i686-linux-gnu and the i386
# libraries of multiarch, the x87 unit with no SSE in the baseline, run
# natively by the x86-64 kernel: the whole ctest, its combcalc-cli against
# the x86-64 build's on random batch lines, and the i386 Debian packages.
set -euo pipefail
"$ROOT/tools/install-deps.sh" i386
build="$ROOT/build-i386"
fail() {
  echo "76-i386: $*" >&2
  exit 1
}
# No debug information: nothing here reads it, and it costs a fifth to a
# third of the compile time.
cmake -S "$ROOT" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchains/i686-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCOMBCALC_WERROR=ON -DCOMBCALC_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$JOBS" >/dev/null
file "$build/tools/combcalc-cli" | grep -q "ELF 32-bit LSB .* Intel 80386" || fail "combcalc-cli is not an i386 program"
"$ROOT/tools/run-ctest.sh" "$build"

"$ROOT/tools/main-build.sh" combcalc-cli

bash "$ROOT/tools/compare-batch.sh" 100000 "$ROOT/build/tools/combcalc-cli" "$build/tools/combcalc-cli"

(cd "$build" && cpack -G DEB >/dev/null 2>&1)
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
for package in combcalc combcalc-cli; do
  deb="$build/${package}_${version}_i386.deb"
  [[ -f "$deb" ]] || fail "no $deb"
  [[ "$(dpkg-deb -f "$deb" Architecture)" == i386 ]] || fail "$package's architecture is not i386"
  dpkg-deb -x "$deb" "$unpacked"
  echo "76-i386: $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"
done
grep -q 'libqt6widgets6' <<<"$(dpkg-deb -f "$build/combcalc_${version}_i386.deb" Depends)" ||
  fail "combcalc's Depends lacks libqt6widgets6"
[[ "$(LC_ALL=C "$unpacked/usr/bin/combcalc-cli" Combinations 2 5)" == 0.0166666666666667 ]] ||
  fail "the packaged combcalc-cli gives a wrong result"
