#!/usr/bin/env bash
# The packaged programs, unpacked: stripped, the window announcing its
# desktop file name, combcalc-cli's results, and the documented examples of
# the man page and the README as the packaged combcalc-cli prints them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../test-stages/common.sh"
scratch_folder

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
