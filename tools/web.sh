#!/usr/bin/env bash
# Builds the web edition into build-web/: index.html and every file the
# page loads, nothing else. Installs what the build needs when it is missing
# (tools/debian-packages-web.txt, through tools/install-deps.sh), builds
# with emscripten in build-wasm/ (which also holds combcalc-cli.js for
# Node) on GNU GMP built for WebAssembly from Debian's source package by
# tools/gmp-from-source.sh, once into the cache of tools/test-stages/common.sh,
# and MPFR and FLINT built from theirs by tools/flint-from-source.sh into the
# same cache (once per source version, for every clone on the machine:
# COMBCALC_CACHE, by default ~/.cache/combcalc), and lays the site out.
#
#   tools/web.sh                 # then: python3 -m http.server -d build-web
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/test-stages/common.sh"
build="$ROOT/build-wasm"
site="$ROOT/build-web"
"$ROOT/tools/install-deps.sh" web

node="$(command -v node || command -v nodejs)"
# Debian's emscripten runs its JavaScript tools with the machine's node and
# needs Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
library_from_source gmp libgmp-dev wasm "$ROOT/tools/gmp-from-source.sh"
gmp="$library_prefix"
libraries="$COMBCALC_CACHE/lib/wasm-mpfr-flint"
step "MPFR and FLINT for WebAssembly, built once into $libraries" \
  "$ROOT/tools/flint-from-source.sh" "$libraries" "$gmp" "$JOBS"
# emcmake would run the build's Node programs with an option that newer
# Node versions refuse; name the interpreter instead. Emscripten's toolchain
# searches for libraries inside its find roots only, so the libraries'
# folders are among them.
configure_build --with emcmake "$build" -DCMAKE_BUILD_TYPE=Release -DCOMBCALC_WERROR=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node" -DCOMBCALC_GMP_ROOT="$gmp" \
  -DCOMBCALC_MPFR_ROOT="$libraries" -DCOMBCALC_FLINT_ROOT="$libraries" \
  -DCMAKE_FIND_ROOT_PATH="$gmp;$libraries"
build_targets "$build"

rm -rf "$site"
cmake --install "$build" --component web --prefix "$site" >/dev/null
bytes=$(find "$site" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
echo "web.sh: $(find "$site" -type f | wc -l) files, $bytes bytes in $site"
