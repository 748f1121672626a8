#!/usr/bin/env bash
# The installed Debian copyright names the licence of LICENSE (Expat is
# Debian's name for MIT) and carries its text word for word; the newest
# changelog entry is the project's version.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-stages/common.sh"

copyright="$destdir/usr/share/doc/combcalc/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file does not name the Expat (MIT) licence"
grep -qxF "$(sed -n 's/^Copyright (c) /Copyright: /p' "$ROOT/LICENSE")" "$copyright" ||
  fail "the copyright file's holder differs from LICENSE"
diff -u <(sed -n '/^Permission is hereby granted/,$p' "$ROOT/LICENSE") \
  <(sed -n '/^ Permission is hereby granted/,/^[^ ]/p' "$copyright" | sed 's/^ //; s/^\.$//') ||
  fail "the licence text in the copyright file differs from LICENSE"
changelog_version="$(zcat "$destdir/usr/share/doc/combcalc/changelog.gz" | sed -n '1s/^combcalc (\([^)]*\)).*/\1/p')"
[[ "$changelog_version" == "$version" ]] || fail "newest changelog entry is '$changelog_version', the project is $version"
