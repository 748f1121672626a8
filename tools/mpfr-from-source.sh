#!/usr/bin/env bash
# GNU MPFR for a target that Debian has no MPFR for, built from Debian's own
# mpfr4 source package (the version of the machine's libmpfr-dev), static,
# against the GMP of tools/gmp-from-source.sh in GMP_PREFIX, into PREFIX,
# for a GNU target triplet (x86_64-w64-mingw32) with that cross compiler.
# A second run with the same source versions and target does nothing.
#
#   tools/mpfr-from-source.sh PREFIX GMP_PREFIX [JOBS] TARGET
#
# The source comes from tools/debian-source.sh, downloaded once.
set -euo pipefail
prefix="$1"
gmp="$2"
jobs="${3:-$(nproc)}"
target="$4"
work="$prefix.work"

version="$(dpkg-query -W -f='${source:Version}\n' "libmpfr-dev:$(dpkg --print-architecture)" 2>/dev/null | head -n 1 || true)"
[[ -n "$version" ]] || version="$(apt-cache policy libmpfr-dev | awk '/Candidate:/ { print $2 }')"
# A GMP built again (another source version) builds MPFR again.
built_for="$version $target $(cat "$gmp/debian-source-version")"
stamp="$prefix/debian-source-version"
if [[ -f "$prefix/lib/libmpfr.a" && -f "$stamp" && "$(cat "$stamp")" == "$built_for" ]]; then
  exit 0
fi

rm -rf "$work" "$prefix"
mkdir -p "$work"
source_dir="$("$(dirname "${BASH_SOURCE[0]}")/debian-source.sh" libmpfr-dev "$work")"

SECONDS=0
mkdir -p "$work/build"
(cd "$work/build" &&
  "$source_dir/configure" --host="$target" --enable-static --disable-shared --prefix="$prefix" \
    --with-gmp="$gmp" CFLAGS="-O2" >configure.log 2>&1 &&
  make -j"$jobs" >make.log 2>&1 &&
  make install >install.log 2>&1) || {
  echo "mpfr-from-source: the build failed; its logs are in $work/build" >&2
  exit 1
}
echo "$built_for" >"$stamp"
echo "mpfr-from-source: MPFR $version for $target built in $SECONDS s ($jobs jobs)"
rm -rf "$work"
