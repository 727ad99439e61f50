#!/usr/bin/env bash
# The MSI under Wine: a quiet install puts keyburn.exe into Program Files\Keyburn with
# the README, the example keys and a Start-menu shortcut; the installed keyburn.exe
# --version prints the version and exits 0; a quiet removal leaves none of it.
# Usage: windows_install_test.sh <package.msi> <version> <wine>
# (WINEPREFIX and the display are set by the caller.)
set -euo pipefail
msi=$1
version=$2
wine=$3
drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/Keyburn"
fail() {
  echo "windows install: $1"
  "$wine" msiexec /x "$msi" /qn >/dev/null 2>&1 || true
  exit 1
}
shortcut() { find "$drive_c" -iname 'Keyburn.lnk' | head -1; }

"$wine" msiexec /x "$msi" /qn >/dev/null 2>&1 || true  # a leftover of an earlier run
"$wine" msiexec /i "$msi" /qn || fail "msiexec /i failed"
for file in keyburn.exe README.md HcsKeys.example.txt; do
  [ -f "$folder/$file" ] || fail "$file is not in Program Files\\Keyburn"
done
[ -n "$(shortcut)" ] || fail "no Start-menu shortcut Keyburn.lnk"
printed=$("$wine" 'C:\Program Files\Keyburn\keyburn.exe' --version) || fail "--version did not exit 0"
[ "$(tr -d '\r' <<<"$printed")" = "Keyburn $version" ] || fail "--version printed '$printed'"
"$wine" msiexec /x "$msi" /qn || fail "msiexec /x failed"
[ ! -e "$folder" ] || fail "Program Files\\Keyburn is still there after removal"
[ -z "$(shortcut)" ] || fail "the Start-menu shortcut is still there after removal"
echo "windows install: installed, 'Keyburn $version', removed cleanly"
