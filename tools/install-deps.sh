#!/usr/bin/env bash
# Installs every missing package of the named lists with apt-get (through
# sudo when not run as root); does nothing when all are there.
#
#   tools/install-deps.sh [LIST...]
#
# LIST is "run" (tools/debian-packages-run.txt: building and running the
# calculator), "test" (tools/debian-packages-test.txt: what the tests need
# on top, and the locales of tools/debian-locales-test.txt), "arm64",
# "i386", "s390x" or "riscv64" (tools/debian-packages-ARCH.txt: that
# target's build and its tests), "windows"
# (tools/debian-packages-windows.txt: the Windows x64 build, its packages and
# its tests under wine), "web" (tools/debian-packages-web.txt: the web
# edition's build), "browser" (tools/debian-packages-browser.txt: its
# browser tests), "npm" (tools/debian-packages-npm.txt: npm, where Node
# comes without it) or "screenreader" (tools/debian-packages-screenreader.txt:
# Orca for tools/screen-reader-check.sh); without one, run and test. A package named with an
# architecture (qt6-base-dev:arm64) adds that architecture to dpkg first.
# tools/debian-sysroot-ARCH.txt names target packages that are unpacked
# into a sysroot instead of installed (see there).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$@")
((${#lists[@]} > 0)) || lists=(run test)
wanted=()
for list in "${lists[@]}"; do
  file="$here/debian-packages-$list.txt"
  [[ "$list" =~ ^[a-z0-9]+$ && -f "$file" ]] ||
    { echo "install-deps: no package list '$list' (run, test, arm64, i386, s390x, riscv64, windows, web, browser, npm, screenreader)" >&2; exit 2; }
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
as_root=()
if [[ $(id -u) != 0 ]]; then as_root=(sudo); fi
# The locales a list names (debian-locales-LIST.txt), generated once its
# packages, locales among them, are there.
generate_locales() {
  local list file entry name have=() wanted_locales=()
  for list in "${lists[@]}"; do
    file="$here/debian-locales-$list.txt"
    [[ -f "$file" ]] || continue
    mapfile -t -O "${#wanted_locales[@]}" wanted_locales < <(grep -Ev '^\s*(#|$)' "$file")
  done
  ((${#wanted_locales[@]} > 0)) || return 0
  # locale -a writes de_DE.utf8 for de_DE.UTF-8.
  mapfile -t have < <(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
  local generate=0
  for entry in "${wanted_locales[@]}"; do
    name="$(awk '{print $1}' <<<"$entry" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')"
    printf '%s\n' "${have[@]}" | grep -qx "$name" && continue
    generate=1
    if ! grep -qx "$entry" /etc/locale.gen 2>/dev/null; then
      echo "$entry" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  if ((generate)); then
    echo "install-deps: generating the locales of ${lists[*]}"
    "${as_root[@]}" locale-gen >/dev/null
  fi
}
# Target packages from debian-sysroot-LIST.txt, downloaded and unpacked
# into COMBCALC_SYSROOTS/LIST (default /opt/combcalc-sysroot) unless the
# sysroot already holds that very list.
unpack_sysroots() {
  local list file sysroot download
  for list in "${lists[@]}"; do
    file="$here/debian-sysroot-$list.txt"
    [[ -f "$file" ]] || continue
    sysroot="${COMBCALC_SYSROOTS:-/opt/combcalc-sysroot}/$list"
    cmp -s "$file" "$sysroot/.combcalc-packages" && continue
    if ! dpkg --print-foreign-architectures | grep -qx "$list"; then
      "${as_root[@]}" dpkg --add-architecture "$list"
      updated=0
    fi
    ((updated)) || { apt_quietly apt-get update; updated=1; }
    mapfile -t packages < <(grep -Ev '^\s*(#|$)' "$file")
    echo "install-deps: unpacking ${packages[*]} into $sysroot"
    download="$(mktemp -d)"
    chmod 755 "$download"  # apt's own user writes there
    (cd "$download" && apt_quietly apt-get download "${packages[@]}") || exit 1
    "${as_root[@]}" rm -rf "$sysroot"
    "${as_root[@]}" mkdir -p "$sysroot"
    for deb in "$download"/*.deb; do "${as_root[@]}" dpkg-deb -x "$deb" "$sysroot"; done
    "${as_root[@]}" cp "$file" "$sysroot/.combcalc-packages"
    rm -rf "$download"
  done
}
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# apt's own progress stays in the log, shown only when a step fails.
apt_quietly() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "$@" >"$log" 2>&1 || {
    cat "$log"
    echo "install-deps: $* failed" >&2
    exit 1
  }
}
# apt's lists are read again only where a package is missing or a
# sysroot is to be unpacked, once for all of them, with every foreign
# architecture that either needs already added.
updated=1
if ((${#missing[@]} == 0)); then
  generate_locales
  unpack_sysroots
  exit 0
fi
for list in "${lists[@]}"; do
  [[ -f "$here/debian-sysroot-$list.txt" ]] && foreign+=("$list")
done
for architecture in $(printf '%s\n' "${foreign[@]}" | sort -u); do
  if ! dpkg --print-foreign-architectures | grep -qx "$architecture"; then
    "${as_root[@]}" dpkg --add-architecture "$architecture"
  fi
done
echo "installing: ${missing[*]}"
apt_quietly apt-get update
apt_quietly apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
echo "install-deps: installed ${#missing[@]} packages"
generate_locales
unpack_sysroots
