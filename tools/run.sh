#!/usr/bin/env bash
# Set-up, build and start the calculator. Installs only what building and
# running need (tools/debian-packages-run.txt) and builds only the program,
# in its own build directory, without the tests and benchmarks.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" run
build="$root/build-run"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCOMBCALC_BUILD_TESTS=OFF -DCOMBCALC_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)" --target combcalc
exec "$build/combcalc" "$@"
