#!/usr/bin/env bash
# combcalc for Windows x64: GMP, MPFR and qtbase built for Windows from
# Debian's sources (once per source version, into a cache outside the
# clone), the cross build with mingw-w64, and from its package folder the
# installer (NSIS: for the current user, no administrator rights) and a zip
# of the same folder.
#
#   tools/windows.sh BUILD [CMAKE OPTION...]
#
# Writes BUILD/combcalc-VERSION-windows-x64-setup.exe and
# BUILD/combcalc-VERSION-windows-x64.zip, VERSION being the CMake project's.
# The libraries are kept in COMBCALC_WINDOWS_CACHE (default
# ~/.cache/combcalc/windows-x64, under XDG_CACHE_HOME when set); JOBS
# (default: every core) is the build's parallelism.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "$1")"
shift
jobs="${JOBS:-$(nproc)}"
triplet=x86_64-w64-mingw32
cache="${COMBCALC_WINDOWS_CACHE:-${COMBCALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/combcalc}/windows-x64}"

"$root/tools/install-deps.sh" windows
mkdir -p "$cache"
"$root/tools/gmp-from-source.sh" "$cache/gmp" "$jobs" "$triplet"
"$root/tools/flint-from-source.sh" "$cache/mpfr" "$cache/gmp" "$jobs" "$triplet"
"$root/tools/qt-for-windows.sh" "$cache/qt" "$jobs"

# No debug information: the packages are stripped, and it costs a fifth to
# a third of the compile time. ccache keeps the compiled files beside the
# libraries, so that a later build of the same sources takes seconds, from
# any clone (paths inside it count from it).
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_DIR="$cache/ccache" CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triplet.cmake" "${launcher[@]}" \
  -DCOMBCALC_WINDOWS_LIBRARIES="$cache" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCOMBCALC_WERROR=ON -DCOMBCALC_BUILD_BENCH=OFF \
  -DCOMBCALC_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$build" --parallel "$jobs" >/dev/null

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="combcalc-$version-windows-x64"
folder="$build/package/combcalc"
rm -rf "$build/package"
cmake --install "$build" --component windows --prefix "$folder" >/dev/null
# Qt's DLLs come with their symbols, which would more than double the folder.
find "$folder" -name '*.exe' -o -name '*.dll' | xargs "$triplet-strip" --strip-unneeded

# The uninstaller removes the files by name, the deepest folders first.
files="$build/package/files.nsh"
{
  echo '!macro COMBCALC_DELETE_FILES'
  (cd "$folder" && find . -type f | sort) | sed 's|^\./||; s|/|\\|g; s|^|  Delete "$INSTDIR\\|; s|$|"|'
  (cd "$folder" && find . -mindepth 1 -type d | sort -r) | sed 's|^\./||; s|/|\\|g; s|^|  RMDir "$INSTDIR\\|; s|$|"|'
  echo '!macroend'
  echo "!define SIZE_KB $(du -sk "$folder" | cut -f1)"
} >"$files"
makensis -V2 -INPUTCHARSET UTF8 -DPAYLOAD="$folder" -DFILES="$files" \
  -DOUTFILE="$build/$name-setup.exe" "$build/windows/combcalc.nsi" >"$build/package/makensis.log" 2>&1 || {
  cat "$build/package/makensis.log" >&2
  echo "windows: makensis failed" >&2
  exit 1
}
rm -f "$build/$name.zip"
(cd "$build/package" && zip -qr -X "$build/$name.zip" combcalc)
echo "windows: $build/$name-setup.exe ($(du -h "$build/$name-setup.exe" | cut -f1)), $build/$name.zip ($(du -h "$build/$name.zip" | cut -f1))"
