#!/usr/bin/env bash
# The keyburn program's command line on a machine without a display: --help,
# --version and mistakes are answered before any window system is touched. The X11
# platform is forced with no display to reach, so a QApplication made too early
# aborts the program and fails the test.
#
#   tests/scripts/command_line_test.sh <keyburn program>
set -uo pipefail
keyburn=${1:?usage: command_line_test.sh <keyburn program>}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Whether file matches pattern; the empty pattern: whether the file is empty.
matches() {
  if [ -z "$2" ]; then [ ! -s "$1" ]; else grep -q -- "$2" "$1"; fi
}

# expect <status> <stdout pattern> <stderr pattern> <arguments...>
expect() {
  local status=$1 out=$2 err=$3
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$keyburn" "$@" \
    >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" -ne "$status" ] || ! matches "$work/out" "$out" ||
     ! matches "$work/err" "$err"; then
    echo "FAIL: keyburn $*: status $got (expected $status)" >&2
    echo "--- stdout:" >&2; cat "$work/out" >&2
    echo "--- stderr:" >&2; cat "$work/err" >&2
    failures=$((failures + 1))
  fi
}

expect 0 '^Usage: keyburn \[options\]' '' --help
expect 0 'working directory' '' -h
expect 0 '^Keyburn [0-9]' '' --version
expect 2 '' "^keyburn: unknown option '--foo'" --foo
expect 2 '' "bad value 'COM9' for --simulate" --simulate=COM9
touch "$work/file"
expect 2 '' "^keyburn: cannot use '$work/file/cards' as the working directory" \
  --workdir "$work/file/cards"

if [ "$failures" -gt 0 ]; then
  echo "command line test: $failures failures"
  exit 1
fi
echo "command line test: help, version and mistakes answered without a display"
