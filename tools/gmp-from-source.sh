#!/usr/bin/env bash
# GNU GMP for a target that Debian has no GMP for, built from Debian's own
# GMP source package (the version of the machine's libgmp-dev), static,
# into PREFIX: WebAssembly with emscripten, in plain C, or a GNU target
# triplet (riscv64-linux-gnu) with that cross compiler, C++ class interface
# included. A second run with the same source version and target does
# nothing.
#
#   tools/gmp-from-source.sh PREFIX [JOBS] [TARGET]    TARGET: wasm (default) or a triplet
#
# The source comes through tools/debian-source.sh.
set -euo pipefail
prefix="$1"
jobs="${2:-$(nproc)}"
target="${3:-wasm}"
work="$prefix.work"

version="$(dpkg-query -W -f='${source:Version}\n' "libgmp-dev:$(dpkg --print-architecture)" 2>/dev/null | head -n 1 || true)"
[[ -n "$version" ]] || version="$(apt-cache policy libgmp-dev | awk '/Candidate:/ { print $2 }')"
# The exact counts' allocation functions raise C++ exceptions through GMP's
# C code, which therefore has unwind tables (-fexceptions) on every native
# target; WebAssembly's JavaScript exceptions cross any frame. A build from
# before that is built again.
cflags="-O2"
[[ "$target" == wasm ]] || cflags="-O2 -fexceptions"
stamp="$prefix/debian-source-version"
if [[ -f "$prefix/lib/libgmp.a" && -f "$stamp" && "$(cat "$stamp")" == "$version $target $cflags" ]]; then
  exit 0
fi

rm -rf "$work" "$prefix"
source_dir="$("$(dirname "${BASH_SOURCE[0]}")/debian-source.sh" gmp "$version" "$work")"

# Debian's source leaves out the manual, whose folder configure still lists.
if [[ ! -f "$source_dir/doc/Makefile.in" ]]; then
  mkdir -p "$source_dir/doc"
  printf 'all install install-data install-exec uninstall check installcheck clean distclean mostlyclean maintainer-clean:\n\t@:\n' \
    >"$source_dir/doc/Makefile.in"
fi

SECONDS=0
mkdir -p "$work/build"
if [[ "$target" == wasm ]]; then
  # --host=none and no assembly: the generic C limb routines, which is what
  # WebAssembly can run. Configure's own test programs run under Node.
  configure=(emconfigure "$source_dir/configure" --host=none --disable-assembly --disable-cxx)
  make=(emmake make)
else
  # The assembly of the target needs m4 (debian-packages-riscv64.txt).
  configure=("$source_dir/configure" --host="$target" --enable-cxx)
  make=(make)
fi
(cd "$work/build" &&
  "${configure[@]}" --enable-static --disable-shared --prefix="$prefix" CFLAGS="$cflags" CXXFLAGS="-O2" \
    >configure.log 2>&1 &&
  "${make[@]}" -j"$jobs" >make.log 2>&1 &&
  "${make[@]}" install >install.log 2>&1) || {
  echo "gmp-from-source: the build failed; its logs are in $work/build" >&2
  exit 1
}
echo "$version $target $cflags" >"$stamp"
echo "gmp-from-source: GMP $version for $target built in $SECONDS s ($jobs jobs)"
rm -rf "$work"
