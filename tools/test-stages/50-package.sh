#!/usr/bin/env bash
# The install tree and the two Debian packages (combcalc, the window, which
# recommends combcalc-cli, the Qt-free tool): file lists, desktop entry,
# AppStream data, man pages, licence and changelog, package control data,
# lintian (any error tag fails the stage), and the packaged programs
# run from an unpacked copy (the window under Xvfb, to see that the class it
# gets from X11 is the one the desktop entry names).
set -euo pipefail
build="$ROOT/build"
app_id=org.combcalc.Combcalc
scratch="$(mktemp -d)"
xvfb_pid=""
window_pid=""
cleanup() {
  [[ -n "$window_pid" ]] && kill "$window_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "50-package: $*" >&2
  exit 1
}

# Everything, not just the packaged targets: cpack builds the whole tree first,
# and would do so without --parallel.
"$ROOT/tools/main-build.sh"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[[ -n "$version" ]] || fail "no project version in $build/CMakeCache.txt"

expected_files="$scratch/expected-files"
sort >"$expected_files" <<EOF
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
EOF

files_under() {  # the regular files and links below a directory, relative
  (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}

# --- install tree -------------------------------------------------------------
destdir="$scratch/destdir"
DESTDIR="$destdir" cmake --install "$build" --prefix /usr >/dev/null
diff -u "$expected_files" <(files_under "$destdir") || fail "install tree differs from the expected file list"

desktop="$destdir/usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
appstreamcli validate --no-net --pedantic "$destdir/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo file"

desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(desktop_key Exec)" == combcalc ]] || fail "Exec is '$(desktop_key Exec)'"
[[ "$(desktop_key Icon)" == "$app_id" ]] || fail "Icon is '$(desktop_key Icon)'"
[[ "$(desktop_key Categories)" == "Education;Math;" ]] || fail "Categories is '$(desktop_key Categories)'"
wm_class="$(desktop_key StartupWMClass)"
[[ -n "$wm_class" ]] || fail "no StartupWMClass"
metainfo_version="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$destdir/usr/share/metainfo/$app_id.metainfo.xml" | head -n1)"
[[ "$metainfo_version" == "$version" ]] || fail "newest AppStream release is '$metainfo_version', the project is $version"

metainfo_license="$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$destdir/usr/share/metainfo/$app_id.metainfo.xml")"
[[ "$metainfo_license" == MIT ]] || fail "AppStream project_license is '$metainfo_license', the project is MIT-licensed"

# The Debian copyright names the licence of LICENSE (Expat is Debian's name
# for MIT) and carries its text word for word.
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

file -b "$destdir/usr/share/icons/hicolor/32x32/apps/$app_id.png" | grep -q '^PNG image data, 32 x 32,' ||
  fail "the 32x32 icon is not a 32 x 32 PNG"
file -b "$destdir/usr/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q 'SVG' ||
  fail "the scalable icon is not an SVG file"

for page in combcalc combcalc-cli; do
  man_file="$destdir/usr/share/man/man1/$page.1.gz"
  lexgrog "$man_file" >/dev/null || fail "lexgrog finds no NAME section in $page.1"
  source_text="$(zcat "$man_file")"
  warnings="$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z <<<"$source_text" 2>&1)"
  [[ -z "$warnings" ]] || fail "groff warns about $page.1: $warnings"
  grep -q "^\.TH .* \"combcalc $version\"" <<<"$source_text" || fail "$page.1 does not name combcalc $version"
done

for program in combcalc combcalc-cli; do
  if readelf -d "$destdir/usr/bin/$program" | grep -Eq 'RPATH|RUNPATH'; then
    fail "installed $program still carries a build-tree run path"
  fi
done
if readelf -d "$destdir/usr/bin/combcalc-cli" | grep -q 'NEEDED.*libQt'; then
  fail "combcalc-cli links Qt: $(readelf -d "$destdir/usr/bin/combcalc-cli" | grep NEEDED)"
fi

# --- Debian packages ------------------------------------------------------------
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >/dev/null
arch="$(dpkg --print-architecture)"
deb="$scratch/cpack/combcalc_${version}_${arch}.deb"
cli_deb="$scratch/cpack/combcalc-cli_${version}_${arch}.deb"
made="$(find "$scratch/cpack" -maxdepth 1 -name '*.deb' -printf '%f\n' | LC_ALL=C sort | tr '\n' ' ')"
[[ "$made" == "$(basename "$cli_deb") $(basename "$deb") " ]] || fail "cpack made: $made"

for package_file in "$deb" "$cli_deb"; do
  name="$(basename "$package_file" | sed 's/_.*//')"
  [[ "$(dpkg-deb -f "$package_file" Package)" == "$name" ]] || fail "Package is '$(dpkg-deb -f "$package_file" Package)'"
  [[ "$(dpkg-deb -f "$package_file" Version)" == "$version" ]] || fail "$name: Version is '$(dpkg-deb -f "$package_file" Version)'"
  [[ "$(dpkg-deb -f "$package_file" Architecture)" == "$arch" ]] ||
    fail "$name: Architecture is '$(dpkg-deb -f "$package_file" Architecture)'"
done
depends_names() {  # each entry of a package's Depends on its own line, without its version
  dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$'
}
depends="$(dpkg-deb -f "$deb" Depends)"
echo "combcalc Depends: $depends"
for needed in libc6 libgcc-s1 libgmp10 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core; do
  depends_names "$deb" | grep -qx "$needed" || fail "combcalc's Depends lacks $needed"
done
# dpkg-shlibdeps gives versioned library dependencies; unversioned ones would
# let apt pair the program with too old a Qt.
grep -q 'libqt6widgets6 (>= ' <<<"$depends" || fail "the Qt Widgets dependency has no minimum version"
[[ "$(dpkg-deb -f "$deb" Recommends)" == "combcalc-cli (= $version), qt6-translations-l10n" ]] ||
  fail "combcalc recommends '$(dpkg-deb -f "$deb" Recommends)'"
echo "combcalc-cli Depends: $(dpkg-deb -f "$cli_deb" Depends)"
[[ "$(depends_names "$cli_deb" | LC_ALL=C sort | tr '\n' ' ')" == "libc6 libgcc-s1 libgmp10 libstdc++6 " ]] ||
  fail "combcalc-cli depends on more than the C and C++ runtime and GMP: $(dpkg-deb -f "$cli_deb" Depends)"

packaged_files() {  # the regular files and links of packages, relative
  for package_file in "$@"; do dpkg-deb -c "$package_file"; done |
    awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' | LC_ALL=C sort
}
diff -u "$expected_files" <(packaged_files "$deb" "$cli_deb") ||
  fail "the packages' contents differ from the expected file list"
diff -u <(grep combcalc-cli "$expected_files") <(packaged_files "$cli_deb") ||
  fail "combcalc-cli's package holds other files than the tool's"

# Every dependency is satisfiable on this Debian system: apt resolves the
# packages against what is installed, and changes nothing.
apt-get install --simulate --no-install-recommends "$deb" "$cli_deb" >"$scratch/apt-simulate" 2>&1 ||
  { cat "$scratch/apt-simulate"; fail "apt-get cannot resolve the packages' dependencies"; }
for name in combcalc combcalc-cli; do
  grep -q "^Inst $name " "$scratch/apt-simulate" || { cat "$scratch/apt-simulate"; fail "apt-get would not install $name"; }
done

# lintian with Debian's own profile: an error tag fails the stage (exit
# status 2), as does lintian failing to run (1); warnings and lesser tags are
# shown. The informational tags too, with every file they name.
lintian_status=0
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" "$cli_deb" >"$scratch/lintian" 2>&1 ||
  lintian_status=$?
grep -v '^running with root privileges is not recommended!$' "$scratch/lintian" || true
case "$lintian_status" in
  0) ;;
  2) fail "lintian reports error tags" ;;
  *) fail "lintian did not run (exit status $lintian_status)" ;;
esac

# --- the packaged programs, unpacked into a scratch root --------------------------
unpacked="$scratch/root"
dpkg -x "$deb" "$unpacked"
dpkg -x "$cli_deb" "$unpacked"
for program in combcalc combcalc-cli; do
  file -b "$unpacked/usr/bin/$program" | grep -q ', stripped' || fail "packaged $program is not stripped"
done
# Wayland shells match a window to its menu entry by the desktop file name
# the program announces, which must be the id the entry is installed under.
grep -qaF "$app_id" "$unpacked/usr/bin/combcalc" || fail "combcalc does not announce $app_id as its desktop file name"
[[ "$(LC_ALL=C "$unpacked/usr/bin/combcalc-cli" Combinations 5 2)" == 10 ]] || fail "packaged combcalc-cli gives a wrong result"
[[ "$(printf 'Arrangements\t5\t2\n' | LC_ALL=C "$unpacked/usr/bin/combcalc-cli" --batch)" == 20 ]] ||
  fail "packaged combcalc-cli --batch gives a wrong result"

# The documented examples, run by the packaged combcalc-cli: each "$ " line is
# a shell command, the lines up to the next one are what it prints (standard
# output and error together).
check_examples() {  # check_examples NAME < example lines
  local name="$1" command="" expected="" line count=0
  run_example() {
    [[ -n "$command" ]] || return 0
    local actual
    actual="$(cd "$scratch" && env LC_ALL=C PATH="$unpacked/usr/bin:$PATH" bash -c "$command" 2>&1 || true)"
    [[ "$actual" == "${expected%$'\n'}" ]] ||
      fail "$name example '$command' prints:"$'\n'"$actual"$'\n'"documented:"$'\n'"${expected%$'\n'}"
    count=$((count + 1))
  }
  while IFS= read -r line; do
    if [[ "$line" == '$ '* ]]; then
      run_example
      command="${line#\$ }"
      expected=""
    else
      expected+="$line"$'\n'
    fi
  done
  run_example
  ((count > 0)) || fail "no examples found in $name"
  echo "$name: $count examples hold"
}
# The man page's EXAMPLES section, roff escapes turned back into characters.
zcat "$destdir/usr/share/man/man1/combcalc-cli.1.gz" |
  sed -n '/^\.SH EXAMPLES/,/^\.SH /{/^\.EX/,/^\.EE/p}' | grep -v '^\.E[XE]' |
  sed 's/\\(aq/'"'"'/g; s/\\(rs/\\/g; s/\\-/-/g' | check_examples "man page"
# The README's combcalc-cli section, its shell blocks.
sed -n '/^## combcalc-cli/,/^## [^c]/p' "$ROOT/README.md" |
  awk '/^```sh/ {inside = 1; next} /^```/ {inside = 0} inside' | check_examples "README"

# The window on a real X server: the class in WM_CLASS is what the desktop
# entry's StartupWMClass must name for launchers to match the two.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [[ -s "$scratch/display" ]] && break
  sleep 0.1
done
[[ -s "$scratch/display" ]] || { cat "$scratch/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$scratch/display")"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch" "$unpacked/usr/bin/combcalc" >"$scratch/window.log" 2>&1 &
window_pid=$!
actual_class=""
for _ in $(seq 100); do
  for window in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    class_line="$(xprop -id "$window" WM_CLASS 2>/dev/null || true)"
    if [[ "$class_line" == *'= "'* ]]; then
      actual_class="$(sed 's/.*", "\(.*\)"$/\1/' <<<"$class_line")"
    fi
  done
  [[ -n "$actual_class" ]] && break
  kill -0 "$window_pid" 2>/dev/null || { cat "$scratch/window.log"; fail "packaged combcalc ended early"; }
  sleep 0.1
done
[[ -n "$actual_class" ]] || { cat "$scratch/window.log"; fail "packaged combcalc showed no window with a WM_CLASS"; }
echo "WM_CLASS class of the packaged combcalc: $actual_class"
[[ "$actual_class" == "$wm_class" ]] || fail "StartupWMClass is '$wm_class', the window's class is '$actual_class'"

echo "50-package: install tree, desktop entry, AppStream data, man pages, $(basename "$deb") and $(basename "$cli_deb") are fine"
