#!/usr/bin/env bash
# Makes Keyburn's Windows packages from a built keyburn.exe:
#   <out>/keyburn-<version>-x64.msi    the installer (wixl, from keyburn.wxs beside this file)
#   <out>/keyburn-<version>-win64.zip  the portable zip: a folder keyburn-<version>-win64
#                                      with keyburn.exe, Manual.html (the operator's
#                                      manual: the chapters of docs-windows.list) and
#                                      HcsKeys.example.txt
# Usage: make-packages.sh <keyburn.exe> <out folder> <version> <numeric version>
# The numeric version (major.minor.build) is the one Windows Installer compares.
set -euo pipefail
exe=$1
out=$2
version=$3
numeric=$4
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
name="keyburn-$version-win64"
mkdir "$stage/$name"
cp "$exe" "$stage/$name/keyburn.exe"
# The operator's manual for Windows, one page that a double click opens, checked before
# it is packed: its links lead within it, and it names nothing of Linux or the sources.
python3 "$sources/packaging/docs.py" windows "$stage/$name"
python3 "$sources/packaging/docs.py" check-windows "$stage/$name/Manual.html"
cp "$sources/config/HcsKeys.example.txt" "$stage/$name/HcsKeys.example.txt"
cp "$here/keyburn.ico" "$here/keyburn.wxs" "$stage/$name/"

# wixl finds the files relative to the folder it runs in.
msi="$out/keyburn-$version-x64.msi"
# The installed files' size in KiB, for the "Apps & features" entry.
size=$(du -k -c "$stage/$name/keyburn.exe" "$stage/$name/Manual.html" "$stage/$name/HcsKeys.example.txt" |
  tail -n 1 | cut -f 1)
(cd "$stage/$name" && wixl -a x64 -D "Version=$numeric" -D "FullVersion=$version" \
  -D "SizeKiB=$size" -o "$msi" keyburn.wxs)
rm "$stage/$name/keyburn.ico" "$stage/$name/keyburn.wxs"
# wixl writes no dialogs, and an installer without them shows nothing when started with
# a double click: the tables of a progress dialog and of the dialogs that end the setup
# (done, failed, stopped) are added from ui/, and the setup's steps show them.
ui_tables=()
for table in "$here"/ui/*.idt; do ui_tables+=(-i "$table"); done
msibuild "$msi" "${ui_tables[@]}" \
  -q "INSERT INTO \`Property\` (\`Property\`, \`Value\`) VALUES ('DefaultUIFont', 'KeyburnFont')" \
  -q "INSERT INTO \`InstallUISequence\` (\`Action\`, \`Sequence\`) VALUES ('ProgressDlg', 1280)" \
  -q "INSERT INTO \`InstallUISequence\` (\`Action\`, \`Sequence\`) VALUES ('ExitDlg', -1)" \
  -q "INSERT INTO \`InstallUISequence\` (\`Action\`, \`Sequence\`) VALUES ('UserExitDlg', -2)" \
  -q "INSERT INTO \`InstallUISequence\` (\`Action\`, \`Sequence\`) VALUES ('FatalErrorDlg', -3)"

zip_file="$out/$name.zip"
rm -f "$zip_file"
(cd "$stage" && zip -q -r -X "$zip_file" "$name")
echo "$msi"
echo "$zip_file"
