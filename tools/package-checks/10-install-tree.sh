#!/usr/bin/env bash
# The install tree (destdir, from tools/test-stages/50-package.sh like every
# name here): its files, its icons, and programs without a build-tree run
# path, combcalc-cli without Qt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-stages/common.sh"

files_under() {  # the regular files and links below a directory, relative
  (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}
diff -u "$expected_files" <(files_under "$destdir") || fail "install tree differs from the expected file list"

file -b "$destdir/usr/share/icons/hicolor/32x32/apps/$app_id.png" | grep -q '^PNG image data, 32 x 32,' ||
  fail "the 32x32 icon is not a 32 x 32 PNG"
file -b "$destdir/usr/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q 'SVG' ||
  fail "the scalable icon is not an SVG file"

for program in combcalc combcalc-cli; do
  if readelf -d "$destdir/usr/bin/$program" | grep -Eq 'RPATH|RUNPATH'; then
    fail "installed $program still carries a build-tree run path"
  fi
done
if readelf -d "$destdir/usr/bin/combcalc-cli" | grep -q 'NEEDED.*libQt'; then
  fail "combcalc-cli links Qt: $(readelf -d "$destdir/usr/bin/combcalc-cli" | grep NEEDED)"
fi
