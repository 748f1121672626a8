#!/usr/bin/env bash
# Builds the web edition into build-web/: index.html and every file the
# page loads, nothing else. Installs what the build needs when it is missing
# (tools/debian-packages-web.txt, through tools/install-deps.sh), builds
# with emscripten in build-wasm/ (which also holds combcalc-cli.js for
# Node) on GNU GMP built for WebAssembly from Debian's source package by
# tools/gmp-from-source.sh, once into the cache of tools/test-stages/common.sh,
# and lays the site out.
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
# emcmake would run the build's Node programs with an option that newer
# Node versions refuse; name the interpreter instead. Emscripten's toolchain
# searches for libraries inside its find roots only, so GMP's folder is one.
configure_build --with emcmake "$build" -DCMAKE_BUILD_TYPE=Release -DCOMBCALC_WERROR=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$node" -DCOMBCALC_GMP_ROOT="$gmp" -DCMAKE_FIND_ROOT_PATH="$gmp"
build_targets "$build"

rm -rf "$site"
cmake --install "$build" --component web --prefix "$site" >/dev/null
bytes=$(find "$site" -type f -printf '%s\n' | awk '{ total += $1 } END { print total }')
echo "web.sh: $(find "$site" -type f | wc -l) files, $bytes bytes in $site"
