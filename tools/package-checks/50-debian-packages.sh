#!/usr/bin/env bash
# The two Debian packages' control data (names, version, architecture, the
# dependencies and recommendations) and contents, and that apt can resolve
# their dependencies on this system.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-stages/common.sh"
scratch_folder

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
for needed in libc6 libgcc-s1 libgmp10 libmpfr6 libflint17 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core; do
  depends_names "$deb" | grep -qx "$needed" || fail "combcalc's Depends lacks $needed"
done
# dpkg-shlibdeps gives versioned library dependencies; unversioned ones would
# let apt pair the program with too old a Qt.
grep -q 'libqt6widgets6 (>= ' <<<"$depends" || fail "the Qt Widgets dependency has no minimum version"
[[ "$(dpkg-deb -f "$deb" Recommends)" == "combcalc-cli (= $version), qt6-translations-l10n" ]] ||
  fail "combcalc recommends '$(dpkg-deb -f "$deb" Recommends)'"
echo "combcalc-cli Depends: $(dpkg-deb -f "$cli_deb" Depends)"
[[ "$(depends_names "$cli_deb" | LC_ALL=C sort | tr '\n' ' ')" == "libc6 libflint17 libgcc-s1 libgmp10 libmpfr6 libstdc++6 " ]] ||
  fail "combcalc-cli depends on more than the C and C++ runtime, GMP, MPFR and FLINT: $(dpkg-deb -f "$cli_deb" Depends)"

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
