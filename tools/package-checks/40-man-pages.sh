#!/usr/bin/env bash
# The installed man pages: a NAME section, no groff warning, and the
# project's version in the title line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-stages/common.sh"

for page in combcalc combcalc-cli; do
  man_file="$destdir/usr/share/man/man1/$page.1.gz"
  lexgrog "$man_file" >/dev/null || fail "lexgrog finds no NAME section in $page.1"
  source_text="$(zcat "$man_file")"
  warnings="$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z <<<"$source_text" 2>&1)"
  [[ -z "$warnings" ]] || fail "groff warns about $page.1: $warnings"
  grep -q "^\.TH .* \"combcalc $version\"" <<<"$source_text" || fail "$page.1 does not name combcalc $version"
done
