#!/usr/bin/env bash
# The install tree and the two Debian packages (combcalc, the window, which
# recommends combcalc-cli, the Qt-free tool): file lists, desktop entry,
# AppStream data, man pages, licence and changelog, package control data,
# lintian (any error tag fails the stage), and the packaged programs
# run from an unpacked copy (the window under Xvfb, to see that the class it
# gets from X11 is the one the desktop entry names). One script of
# tools/package-checks for each, run in name order on what this one makes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
scratch_folder

# Everything, not just the packaged targets: cpack builds the whole tree first,
# and would do so without --parallel.
configure_main_build
build_main
build="$main_build"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[[ -n "$version" ]] || fail "no project version in $build/CMakeCache.txt"
app_id=org.combcalc.Combcalc

# Both the install tree and the two packages together hold these files.
expected_files="$scratch/expected-files"
sort >"$expected_files" <<EOF_FILES
usr/bin/combcalc
usr/bin/combcalc-cli
usr/share/applications/$app_id.desktop
usr/share/doc/combcalc-cli/changelog.gz
usr/share/doc/combcalc-cli/copyright
usr/share/doc/combcalc/changelog.gz
usr/share/doc/combcalc/copyright
usr/share/icons/hicolor/32x32/apps/$app_id.png
usr/share/icons/hicolor/scalable/apps/$app_id.svg
usr/share/man/man1/combcalc-cli.1.gz
usr/share/man/man1/combcalc.1.gz
usr/share/metainfo/$app_id.metainfo.xml
EOF_FILES

# The install tree, the packages, and the packages unpacked into a scratch root.
destdir="$scratch/destdir"
DESTDIR="$destdir" cmake --install "$build" --prefix /usr >/dev/null
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >/dev/null
arch="$(dpkg --print-architecture)"
deb="$scratch/cpack/combcalc_${version}_${arch}.deb"
cli_deb="$scratch/cpack/combcalc-cli_${version}_${arch}.deb"
made="$(find "$scratch/cpack" -maxdepth 1 -name '*.deb' -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')"
[[ "$made" == "$(basename "$cli_deb") $(basename "$deb") " ]] || fail "cpack made: $made"
unpacked="$scratch/root"
dpkg -x "$deb" "$unpacked"
dpkg -x "$cli_deb" "$unpacked"

export build version app_id arch expected_files destdir deb cli_deb unpacked
for check in "$ROOT"/tools/package-checks/[0-9][0-9]-*.sh; do
  bash "$check" || fail "$(basename "$check" .sh) failed"
done

echo "50-package: install tree, desktop entry, AppStream data, man pages, $(basename "$deb") and $(basename "$cli_deb") are fine"
