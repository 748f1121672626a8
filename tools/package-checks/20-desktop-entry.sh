#!/usr/bin/env bash
# The installed desktop entry and AppStream data: both validate, the entry's
# keys, and the newest release and the licence the metainfo file names.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-stages/common.sh"

desktop="$destdir/usr/share/applications/$app_id.desktop"
metainfo="$destdir/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli rejects the metainfo file"

desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(desktop_key Exec)" == combcalc ]] || fail "Exec is '$(desktop_key Exec)'"
[[ "$(desktop_key Icon)" == "$app_id" ]] || fail "Icon is '$(desktop_key Icon)'"
[[ "$(desktop_key Categories)" == "Education;Math;" ]] || fail "Categories is '$(desktop_key Categories)'"
# 80-window-class.sh holds the window to it.
[[ -n "$(desktop_key StartupWMClass)" ]] || fail "no StartupWMClass"
metainfo_version="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n1)"
[[ "$metainfo_version" == "$version" ]] || fail "newest AppStream release is '$metainfo_version', the project is $version"

metainfo_license="$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo")"
[[ "$metainfo_license" == MIT ]] || fail "AppStream project_license is '$metainfo_license', the project is MIT-licensed"
