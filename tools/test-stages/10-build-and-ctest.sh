#!/usr/bin/env bash
# The main build with warnings as errors, and every ctest test but the
# browser tests (label web), which stage 80 runs once it has built the site.
set -euo pipefail
"$ROOT/tools/main-build.sh"
"$ROOT/tools/run-ctest.sh" "$ROOT/build" -LE web
