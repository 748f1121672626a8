#!/usr/bin/env bash
# Builds the web edition into build-web/: index.html and every file the
# page loads, nothing else. Installs what the build needs when it is missing
# (tools/debian-packages-web.txt, through tools/install-deps.sh), builds
# with emscripten in build-wasm/ (which also holds combcalc-cli.js for
# Node, and GNU GMP built for WebAssembly from Debian's source package by
# tools/gmp-from-source.sh, once), against MPFR and FLINT built from theirs
# by tools/flint-from-source.sh into a cache outside the clone (once per
# source version, for every clone on the machine: COMBCALC_CACHE, by
# default ~/.cache/combcalc), and lays the site out.
#
#   tools/web.sh                 # then: python3 -m http.server -d build-web
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-wasm"
site="$root/build-web"
"$root/tools/install-deps.sh" web

node="$(command -v node || command -v nodejs)"
# Debian's emscripten runs its JavaScript tools with the machine's node and
# needs Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="${JOBS:-$(nproc)}"
"$root/tools/gmp-from-source.sh" "$build/gmp" "$jobs"
libraries="${COMBCALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/combcalc}/wasm-mpfr-flint"
"$root/tools/flint-from-source.sh" "$libraries" "$build/gmp" "$jobs"
# emcmake would run the build's Node programs with an option that newer
# Node versions refuse; name the interpreter instead. Emscripten's toolchain
# searches for libraries inside its find roots only, so the libraries'
# folders are among them.
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCOMBCALC_WERROR=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node" -DCOMBCALC_GMP_ROOT="$build/gmp" \
  -DCOMBCALC_MPFR_ROOT="$libraries" -DCOMBCALC_FLINT_ROOT="$libraries" \
  -DCMAKE_FIND_ROOT_PATH="$build/gmp;$libraries" >/dev/null
cmake --build "$build" --parallel "$jobs"

rm -rf "$site"
cmake --install "$build" --component web --prefix "$site" >/dev/null
bytes=$(find "$site" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
echo "web.sh: $(find "$site" -type f | wc -l) files, $bytes bytes in $site"
