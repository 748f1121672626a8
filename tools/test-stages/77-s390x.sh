#!/usr/bin/env bash
# s390x, big-endian: the Qt-free targets (engine, text rules, combcalc-cli
# and their tests) cross-built with Debian's g++-s390x-linux-gnu and its own
# libraries, GMP and MPFR from the sysroot of tools/install-deps.sh, every
# test run under qemu-user (the oracle at a tenth of its sample), and its
# combcalc-cli against the x86-64 build's on random batch lines.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
"$ROOT/tools/install-deps.sh" s390x
cross_build s390x s390x-linux-gnu "MSB .* IBM S/390" -DCOMBCALC_TEST_SIZE=small
if readelf -d "$build/cli/combcalc-cli" | grep -q 'NEEDED.*libQt'; then fail "combcalc-cli links Qt"; fi
cross_test "qemu-s390x-static -L /usr/s390x-linux-gnu"
