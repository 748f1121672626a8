#!/usr/bin/env bash
# Installs every missing package of the named lists with apt-get (through
# sudo when not run as root); does nothing when all are there.
#
#   tools/install-deps.sh [LIST...]
#
# LIST is "run" (tools/debian-packages-run.txt: building and running the
# calculator), "test" (tools/debian-packages-test.txt: what the tests need
# on top), "arm64" (tools/debian-packages-arm64.txt: the arm64 cross build
# and its emulator), "web" (tools/debian-packages-web.txt: the web edition's
# build), "browser" (tools/debian-packages-browser.txt: its browser tests),
# "npm" (tools/debian-packages-npm.txt: npm, where Node comes without it)
# or "screenreader" (tools/debian-packages-screenreader.txt: Orca for
# tools/screen-reader-check.sh); without one, run and test. A package named with an
# architecture (qt6-base-dev:arm64) adds that architecture to dpkg first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$@")
((${#lists[@]} > 0)) || lists=(run test)
wanted=()
for list in "${lists[@]}"; do
  file="$here/debian-packages-$list.txt"
  [[ "$list" =~ ^[a-z0-9]+$ && -f "$file" ]] || { echo "install-deps: no package list '$list' (run, test, arm64, web, browser, npm, screenreader)" >&2; exit 2; }
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -Ev '^\s*(#|$)' "$file")
done
native="$(dpkg --print-architecture)"
# A name without an architecture means the machine's own (or "all"), also
# when the same package is installed for a foreign architecture too.
installed() {
  if [[ "$1" == *:* ]]; then
    dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -qx "install ok installed"
  else
    dpkg-query -W -f='${Status} ${Architecture}\n' "$1" 2>/dev/null |
      grep -Eqx "install ok installed ($native|all)"
  fi
}
missing=()
foreign=()
for package in "${wanted[@]}"; do
  installed "$package" || missing+=("$package")
  if [[ "$package" == *:* ]]; then foreign+=("${package#*:}"); fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
as_root=()
if [[ $(id -u) != 0 ]]; then as_root=(sudo); fi
for architecture in $(printf '%s\n' "${foreign[@]}" | sort -u); do
  if ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
    "${as_root[@]}" dpkg --add-architecture "$architecture"
  fi
done
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends \
  -o DPkg::Lock::Timeout=600 "${missing[@]}"
