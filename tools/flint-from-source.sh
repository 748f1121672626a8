#!/usr/bin/env bash
# GNU MPFR and FLINT for a target that Debian has no packages of, built
# from Debian's own source packages (the versions of the machine's
# libmpfr-dev and libflint-dev), static, into PREFIX, against the GMP in
# GMP_PREFIX (tools/gmp-from-source.sh): WebAssembly with emscripten, or
# MPFR alone for a GNU target triplet (riscv64-linux-gnu), whose partition
# numbers come from the project's formula on MPFR. A second run with the
# same source versions, GMP and target does nothing, so PREFIX may be a
# cache outside the clone that later runs on the machine reuse.
#
#   tools/flint-from-source.sh PREFIX GMP_PREFIX [JOBS] [TARGET]   TARGET: wasm (default) or a triplet
#
# The sources come through apt-get source, which needs a deb-src entry: one
# is added beside the machine's deb entries when apt knows no source yet.
set -euo pipefail
prefix="$1"
gmp="$2"
jobs="${3:-$(nproc)}"
target="${4:-wasm}"
work="$prefix.work"

as_root=()
if [[ $(id -u) != 0 ]]; then as_root=(sudo); fi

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
[[ "$target" == wasm ]] && libraries="$libraries flint $flint_version"
stamp="$prefix/debian-source-version"
wanted="$libraries $target $cflags gmp $(cat "$gmp/debian-source-version")"
if [[ -f "$prefix/lib/libmpfr.a" && -f "$stamp" && "$(cat "$stamp")" == "$wanted" ]]; then
  exit 0
fi

if ! apt-get source --print-uris "mpfr4=$mpfr_version" >/dev/null 2>&1; then
  # The same archives and suites as the machine's binary packages, from
  # its deb822 file or else from its one-line list.
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sources=/etc/apt/sources.list.d/combcalc-deb-src.sources
    sed -n '/^Types:.*deb/,$p' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types:.*/Types: deb-src/' | "${as_root[@]}" tee "$sources" >/dev/null
  else
    sources=/etc/apt/sources.list.d/combcalc-deb-src.list
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list | "${as_root[@]}" tee "$sources" >/dev/null
  fi
  "${as_root[@]}" apt-get update -o Dir::Etc::sourcelist="$sources" -o Dir::Etc::sourceparts=- \
    -o APT::Get::List-Cleanup=0 >/dev/null
fi

rm -rf "$work" "$prefix"
mkdir -p "$work"
unpack() {  # unpack SOURCE VERSION FOLDER-GLOB: the unpacked source's folder
  (cd "$work" && apt-get source -qq "$1=$2" >/dev/null 2>&1)
  local folder
  folder="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$3" | head -n 1)"
  [[ -n "$folder" ]] || { echo "flint-from-source: apt-get source gave no $3 folder" >&2; exit 1; }
  echo "$folder"
}
failed() {  # failed WHAT FOLDER
  echo "flint-from-source: $1 failed; its logs are in $2" >&2
  exit 1
}

SECONDS=0
mpfr_source="$(unpack mpfr4 "$mpfr_version" 'mpfr4-*')"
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
  flint_source="$(unpack flint "$flint_version" 'flint-*')"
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
    emmake make -j"$jobs" library >make.log 2>&1 &&
    emmake make install >install.log 2>&1) || failed "FLINT's build" "$flint_source"
  echo "flint-from-source: FLINT $flint_version for $target built in $SECONDS s ($jobs jobs)"
fi
echo "$wanted" >"$stamp"
echo "flint-from-source: MPFR $mpfr_version for $target built in $mpfr_seconds s ($jobs jobs)"
rm -rf "$work"
