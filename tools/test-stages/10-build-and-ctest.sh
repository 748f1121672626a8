#!/usr/bin/env bash
# The main build with warnings as errors, and every ctest test.
set -euo pipefail
"$ROOT/tools/main-build.sh"
"$ROOT/tools/run-ctest.sh" "$ROOT/build"
