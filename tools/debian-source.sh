#!/usr/bin/env bash
# The Debian source package of the machine's binary PACKAGE (its source
# version: libgmp-dev gives gmp 2:6.2.1+dfsg1-1.1), downloaded once into
# COMBCALC_CACHE/sources, or unpacked from there into FOLDER/NAME-VERSION.
#
#   tools/debian-source.sh PACKAGE            # downloads it unless it is there
#   tools/debian-source.sh PACKAGE FOLDER     # and unpacks it; prints the unpacked folder
#
# apt-get source needs a deb-src entry: one is added beside the machine's
# deb entries when apt knows no source of the package yet.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/test-stages/common.sh"
package="$1"
folder="${2:-}"
as_root=()
if [[ $(id -u) != 0 ]]; then as_root=(sudo); fi

name="$(dpkg-query -W -f='${source:Package}\n' "$package:$(dpkg --print-architecture)" 2>/dev/null | head -n 1 || true)"
[[ -n "$name" ]] || name="$(dpkg-query -W -f='${source:Package}\n' "$package" 2>/dev/null | head -n 1 || true)"
[[ -n "$name" ]] || name="$(apt-cache show --no-all-versions "$package" 2>/dev/null | awk '/^Source:/ { print $2; exit } /^Package:/ { package = $2 } END { if (package) print package }' | head -n 1)"
[[ -n "$name" ]] || fail "apt knows no package $package"
version="$(debian_source_version "$package")"
sources="$COMBCALC_CACHE/sources/${name}_${version#*:}"

# Runs from other clones may want the same source at the same time.
mkdir -p "$COMBCALC_CACHE/sources"
exec {lock}>"$sources.lock"
flock "$lock"
if [[ ! -f "$sources/.combcalc-complete" ]]; then
  if ! apt-get source --print-uris "$name=$version" >/dev/null 2>&1; then
    # The same archives and suites as the machine's binary packages, from
    # its deb822 file or else from its one-line list.
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
      list=/etc/apt/sources.list.d/combcalc-deb-src.sources
      sed -n '/^Types:.*deb/,$p' /etc/apt/sources.list.d/debian.sources |
        sed 's/^Types:.*/Types: deb-src/' | "${as_root[@]}" tee "$list" >/dev/null
    else
      list=/etc/apt/sources.list.d/combcalc-deb-src.list
      sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list | "${as_root[@]}" tee "$list" >/dev/null
    fi
    "${as_root[@]}" apt-get update -o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=- \
      -o APT::Get::List-Cleanup=0 >/dev/null || fail "apt-get update of $list failed"
  fi
  rm -rf "$sources"
  mkdir -p "$sources"
  chmod 755 "$sources" # apt's own user writes there
  (cd "$sources" && apt-get source --download-only -qq "$name=$version" >/dev/null 2>&1) ||
    fail "apt-get source --download-only $name=$version failed"
  touch "$sources/.combcalc-complete"
fi
exec {lock}>&-
[[ -n "$folder" ]] || exit 0
mkdir -p "$folder"
dsc="$(find "$sources" -maxdepth 1 -name '*.dsc' | head -n 1)"
unpacked="$folder/$name-${version#*:}"
rm -rf "$unpacked"
dpkg-source -x "$dsc" "$unpacked" >/dev/null || fail "dpkg-source could not unpack $dsc"
echo "$unpacked"
