#!/usr/bin/env bash
# The main build with warnings as errors, and every ctest test but the
# browser tests (label web), which stage 80 runs once it has built the site.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
configure_main_build
build_main
"$ROOT/tools/run-ctest.sh" "$main_build" -LE web
