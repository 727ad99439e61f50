#!/usr/bin/env bash
# keyburn.exe's start under Wine, before any window: the texts for the console and the
# exit statuses of the Linux program, and the working folders it refuses.
# Usage: windows_program_test.sh <keyburn.exe> <wine>   (WINEPREFIX set by the caller)
set -euo pipefail
exe=$1
wine=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
check() {  # <what> <expected status> <expected text in the output> <arguments...>
  local what=$1 expected=$2 text=$3
  shift 3
  local output code=0
  output=$("$wine" "$exe" "$@" 2>&1) || code=$?
  output=$(tr -d '\r' <<<"$output")
  if [ "$code" != "$expected" ] || [[ "$output" != *"$text"* ]]; then
    echo "windows program: $what: exit status $code (expected $expected), printed: $output"
    status=1
  fi
}
check "--version" 0 "Keyburn " --version
# Texts for the console end their lines as Windows does: every LF after a CR.
"$wine" "$exe" --help >"$scratch/help" 2>&1 || true
lines=$(tr -cd '\n' <"$scratch/help" | wc -c)
windows_lines=$(grep -c $'\r$' "$scratch/help" || true)
if [ "$lines" -eq 0 ] || [ "$windows_lines" -ne "$lines" ]; then
  echo "windows program: --help ends $windows_lines of its $lines lines with CR LF"
  status=1
fi
check "--help" 0 "--simulate" --help
check "--help names the Start menu's folder" 0 'Started from the Start menu, Keyburn uses Documents\Keyburn.' --help
check "an unknown option" 2 "keyburn: unknown option '--foo'" --foo
# A file where the folder should be: the folder cannot be made.
touch "$scratch/taken"
check "a folder that cannot be made" 2 "cannot use" --workdir "Z:$scratch/taken/sub" --export Any
# The reason is Windows' own, not the C library's (Wine words Windows' texts its own way).
output=$("$wine" "$exe" --workdir "Z:$scratch/taken/sub" --export Any 2>&1 || true)
if grep -qiE 'no such file|not a directory' <<<"$output"; then
  echo "windows program: the reason is the C library's, not Windows': $output"
  status=1
fi
long="$scratch/$(printf 'a%.0s' $(seq 240))"
check "a path longer than MAX_PATH" 2 "too long" --workdir "Z:$long" --export Any
if [ -e "$long" ]; then
  echo "windows program: the folder with the too long path was made"
  status=1
fi
mkdir "$scratch/Műhely"
check "an export of a missing workfile" 1 "no workfile" --workdir "Z:$scratch/Műhely" --export Nope
[ $status -eq 0 ] && echo "windows program: console texts, exit statuses and refused folders as expected"
exit $status
