#!/usr/bin/env bash
# lintian with Debian's own profile: an error tag fails the check (exit
# status 2), as does lintian failing to run (1); warnings and lesser tags are
# shown. The informational tags too, with every file they name.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-stages/common.sh"
scratch_folder

lintian_status=0
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" "$cli_deb" >"$scratch/lintian" 2>&1 ||
  lintian_status=$?
grep -v '^running with root privileges is not recommended!$' "$scratch/lintian" || true
case "$lintian_status" in
  0) ;;
  2) fail "lintian reports error tags" ;;
  *) fail "lintian did not run (exit status $lintian_status)" ;;
esac
