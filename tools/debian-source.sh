#!/usr/bin/env bash
# Unpacks Debian's source package SOURCE at VERSION into FOLDER (apt-get
# source: Debian's patches applied) and writes the unpacked folder's path.
#
#   tools/debian-source.sh SOURCE VERSION FOLDER    e.g. gmp 2:6.2.1+dfsg1-1.1 /tmp/gmp.work
#
# apt-get source needs a deb-src entry: one is added beside the machine's
# deb entries when apt knows no source yet.
set -euo pipefail
source_name="$1"
version="$2"
folder="$3"

as_root=()
if [[ $(id -u) != 0 ]]; then as_root=(sudo); fi

if ! apt-get source --print-uris "$source_name=$version" >/dev/null 2>&1; then
  # The same archives and suites as the machine's binary packages, from
  # its deb822 file or else from its one-line list.
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sources=/etc/apt/sources.list.d/combcalc-deb-src.sources
    sed -n '/^Types:.*deb/,$p' /etc/apt/sources.list.d/debian.sources |
      sed 's/^Types:.*/Types: deb-src/' | "${as_root[@]}" tee "$sources" >/dev/null
  else
    sources=/etc/apt/sources.list.d/combcalc-deb-src.list
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list | "${as_root[@]}" tee "$sources" >/dev/null
  fi
  "${as_root[@]}" apt-get update -o Dir::Etc::sourcelist="$sources" -o Dir::Etc::sourceparts=- \
    -o APT::Get::List-Cleanup=0 >/dev/null
fi

mkdir -p "$folder"
# dpkg-source's notes (a patch that touches a file twice) go to a log, shown
# only when the unpacking fails.
(cd "$folder" && apt-get source -qq "$source_name=$version" >"$folder/apt-get-source.log" 2>&1) || {
  cat "$folder/apt-get-source.log" >&2
  echo "debian-source: apt-get source $source_name=$version failed" >&2
  exit 1
}
# The source folder is named after the upstream version (qtbase's is
# qt6-base-6.4.2+dfsg), the package's own name first.
unpacked="$(find "$folder" -mindepth 1 -maxdepth 1 -type d -name "$source_name-*" | head -n 1)"
[[ -n "$unpacked" ]] || { echo "debian-source: apt-get source gave no $source_name folder" >&2; exit 1; }
echo "$unpacked"
