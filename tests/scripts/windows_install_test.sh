#!/usr/bin/env bash
# The MSI under Wine: a quiet install puts keyburn.exe into Program Files\Keyburn with
# the operator's manual, the example keys and Start-menu shortcuts to both; the installed
# keyburn.exe --version prints the version and exits 0; its "Apps & features" entry has
# the program's icon, size, folder and version; a quiet removal leaves none of it.
# Usage: windows_install_test.sh <package.msi> <version> <wine>
# (WINEPREFIX and the display are set by the caller.)
set -euo pipefail
msi=$1
version=$2
wine=$3
sources=$(cd "$(dirname "$0")/../.." && pwd)
drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/Keyburn"
fail() {
  echo "windows install: $1"
  "$wine" msiexec /x "$msi" /qn >/dev/null 2>&1 || true
  exit 1
}
shortcut() { find "$drive_c" -iname 'Keyburn.lnk' | head -1; }

# Started with a double click (no /qn) the setup shows its progress and how it ended:
# the dialogs are in the package and in the setup's steps.
ui_steps=$(msiinfo export "$msi" InstallUISequence | tr -d '\r')
for step in 'ProgressDlg.*1280' 'ExitDlg.*-1' 'UserExitDlg.*-2' 'FatalErrorDlg.*-3'; do
  grep -qE "^$step\$" <<<"$ui_steps" || fail "the setup's steps do not show ${step%%.*}"
done
msiinfo export "$msi" EventMapping | grep -q 'ProgressBar.SetProgress' ||
  fail "the progress dialog's bar does not follow the setup"

"$wine" msiexec /x "$msi" /qn >/dev/null 2>&1 || true  # a leftover of an earlier run
"$wine" msiexec /i "$msi" /qn || fail "msiexec /i failed"
for file in keyburn.exe Manual.html HcsKeys.example.txt; do
  [ -f "$folder/$file" ] || fail "$file is not in Program Files\\Keyburn"
done
[ -n "$(shortcut)" ] || fail "no Start-menu shortcut Keyburn.lnk"
[ -n "$(find "$drive_c" -iname 'Keyburn manual.lnk' | head -1)" ] ||
  fail "no Start-menu shortcut to the manual"
# The manual is the Windows operator's: it opens with how Keyburn starts on Windows,
# holds every chapter of docs-windows.list, and its links lead within it; it names
# nothing of Linux or of the source tree (packaging/docs.py check-windows).
manual="$folder/Manual.html"
grep -q 'keyburn.exe&quot; --simulate\|keyburn.exe" --simulate' "$manual" ||
  fail "the installed manual does not say how to start"
for chapter in $(grep -v '^#' "$sources/packaging/docs-windows.list"); do
  grep -q "<h1 id=\"${chapter%.md}\">" "$manual" || fail "the installed manual lacks $chapter"
done
problems=$(python3 "$sources/packaging/docs.py" check-windows "$manual" 2>&1) ||
  fail "the installed manual: $problems"
printed=$("$wine" 'C:\Program Files\Keyburn\keyburn.exe' --version) || fail "--version did not exit 0"
[ "$(tr -d '\r' <<<"$printed")" = "Keyburn $version" ] || fail "--version printed '$printed'"
# The "Apps & features" entry: the program's icon, size and folder, and a version that
# is the start of what --version prints.
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
entry=$("$wine" reg query "$uninstall" /s 2>/dev/null | tr -d '\r' |
  awk '/^HKEY/ {key = $0} {lines[key] = lines[key] $0 "\n"}
       / DisplayName +REG_SZ +Keyburn$/ {found = key} END {printf "%s", lines[found]}')
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry"; }
[ -n "$entry" ] || fail "no Uninstall entry named Keyburn"
[ "$(value DisplayIcon)" = 'C:\Program Files\Keyburn\keyburn.exe,0' ] ||
  fail "the entry's DisplayIcon is '$(value DisplayIcon)'"
[ "$(value InstallLocation)" = 'C:\Program Files\Keyburn\' ] ||
  fail "the entry's InstallLocation is '$(value InstallLocation)'"
size=$(value EstimatedSize)
[ -n "$size" ] && [ $((size)) -gt 1000 ] || fail "the entry's EstimatedSize is '$size'"
[ "$(value DisplayVersion)" = "${version%%+*}" ] ||
  fail "the entry's DisplayVersion '$(value DisplayVersion)' is not the start of $version"
grep -qF "Keyburn $version" <<<"$(value Comments)" || fail "the entry's comments do not name $version"
"$wine" msiexec /x "$msi" /qn || fail "msiexec /x failed"
[ ! -e "$folder" ] || fail "Program Files\\Keyburn is still there after removal"
[ -z "$(shortcut)" ] || fail "the Start-menu shortcut is still there after removal"
if "$wine" reg query "$uninstall" /s 2>/dev/null | grep -q 'DisplayName *REG_SZ *Keyburn'; then
  fail "the Uninstall entry is still there after removal"
fi
echo "windows install: installed, 'Keyburn $version', removed cleanly"
