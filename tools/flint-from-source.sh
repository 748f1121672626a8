#!/usr/bin/env bash
# GNU MPFR and FLINT for a target that Debian has no packages of, built
# from Debian's own source packages (the versions of the machine's
# libmpfr-dev and libflint-dev), static, into PREFIX, against the GMP in
# GMP_PREFIX (tools/gmp-from-source.sh): WebAssembly with emscripten, or
# MPFR alone for another target triplet (riscv64-linux-gnu,
# x86_64-w64-mingw32), whose partition numbers come from the project's
# formula on MPFR. A second run with the
# same source versions, GMP and target does nothing, so PREFIX may be a
# cache outside the clone that later runs on the machine reuse.
#
#   tools/flint-from-source.sh PREFIX GMP_PREFIX [JOBS] [TARGET]   TARGET: wasm (default) or a triplet
#
# The sources come from tools/debian-source.sh, downloaded once.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
prefix="$1"
gmp="$2"
jobs="${3:-$(nproc)}"
target="${4:-wasm}"
work="$prefix.work"


source_version() {  # source_version PACKAGE: its source version here, or apt's candidate
  local found
  found="$(dpkg-query -W -f='${source:Version}\n' "$1:$(dpkg --print-architecture)" 2>/dev/null | head -n 1 || true)"
  [[ -n "$found" ]] || found="$(apt-cache policy "$1" | awk '/Candidate:/ { print $2 }')"
  echo "$found"
}
mpfr_version="$(source_version libmpfr-dev)"
flint_version="$(source_version libflint-dev)"
[[ -f "$gmp/debian-source-version" ]] || { echo "flint-from-source: no GMP in $gmp" >&2; exit 1; }
# As GMP's: unwind tables on native targets, for the exceptions that the
# exact counts' allocation functions raise through this C code.
cflags="-O2"
[[ "$target" == wasm ]] || cflags="-O2 -fexceptions"
libraries="mpfr $mpfr_version"
# FLINT's modules that the exact counts' calls reach (arith's partition,
# Stirling and Bell numbers, fmpz's comb, ulong_extras' modular steps),
# closed under what those modules call: a quarter of FLINT's sources. A new
# call beyond them fails the page's link with an undefined FLINT symbol,
# whose module then joins the list.
flint_modules="ulong_extras fmpz fmpz_vec fmpz_poly fmpq fmpq_poly nmod_vec nmod_poly arith
  mpn_extras fft thread_pool thread_support"
flint_modules="$(echo $flint_modules)"
[[ "$target" == wasm ]] && libraries="$libraries flint $flint_version ($flint_modules)"
stamp="$prefix/debian-source-version"
wanted="$libraries $target $cflags gmp $(cat "$gmp/debian-source-version")"
if [[ -f "$prefix/lib/libmpfr.a" && -f "$stamp" && "$(cat "$stamp")" == "$wanted" ]]; then
  exit 0
fi

rm -rf "$work" "$prefix"
mkdir -p "$work"
unpack() {  # unpack PACKAGE: the unpacked source of the machine's binary PACKAGE
  "$here/debian-source.sh" "$1" "$work"
}
failed() {  # failed WHAT FOLDER
  echo "flint-from-source: $1 failed; its logs are in $2" >&2
  exit 1
}

SECONDS=0
mpfr_source="$(unpack libmpfr-dev)"
mkdir -p "$work/mpfr"
if [[ "$target" == wasm ]]; then
  # Configure's own test programs run under Node.
  configure=(emconfigure "$mpfr_source/configure" --host=wasm32-unknown-emscripten)
  make=(emmake make)
else
  configure=("$mpfr_source/configure" --host="$target")
  make=(make)
fi
(cd "$work/mpfr" &&
  "${configure[@]}" --enable-static --disable-shared --with-gmp="$gmp" --prefix="$prefix" \
    CFLAGS="$cflags" >configure.log 2>&1 &&
  "${make[@]}" -j"$jobs" >make.log 2>&1 &&
  "${make[@]}" install >install.log 2>&1) || failed "MPFR's build" "$work/mpfr"
mpfr_seconds=$SECONDS

if [[ "$target" == wasm ]]; then
  SECONDS=0
  flint_source="$(unpack libflint-dev)"
  # FLINT's own configure builds in its source folder. It tells the byte
  # order from a compiled program's bytes, which emscripten leaves in the
  # .wasm beside the program it names; WebAssembly is little-endian.
  sed -i 's|^elif grep -q LiTTleEnDian build/test-endian >/dev/null; then|elif true; then|' \
    "$flint_source/configure"
  # No threads: the page's worker runs one count at a time, and a build
  # with threads would need shared memory.
  (cd "$flint_source" &&
    ./configure --build=wasm32-emscripten --disable-shared --enable-static --disable-pthread \
      --with-gmp="$gmp" --with-mpfr="$prefix" --prefix="$prefix" \
      CC=emcc CXX=em++ AR=emar CFLAGS="$cflags" >configure.log 2>&1 &&
    emmake make -j"$jobs" library BUILD_DIRS="$flint_modules" >make.log 2>&1 &&
    emmake make install BUILD_DIRS="$flint_modules" >install.log 2>&1 &&
    # Every header, since those of the modules built include others'.
    cp ./*.h "$prefix/include/flint") || failed "FLINT's build" "$flint_source"
  echo "flint-from-source: FLINT $flint_version for $target built in $SECONDS s ($jobs jobs)"
fi
echo "$wanted" >"$stamp"
echo "flint-from-source: MPFR $mpfr_version for $target built in $mpfr_seconds s ($jobs jobs)"
rm -rf "$work"
