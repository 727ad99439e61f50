#!/usr/bin/env bash
# The keyburn program's command line on a machine without a display: --help,
# --version and mistakes are answered before any window system is touched. The X11
# platform is forced with no display to reach, so a QApplication made too early
# ends the program and fails the test. A start that needs the window says that no
# display was found and what works without one, with exit status 1, whether no
# display is named or the one named cannot be reached.
#
#   tests/scripts/command_line_test.sh <keyburn program>
set -uo pipefail
keyburn=$(realpath "${1:?usage: command_line_test.sh <keyburn program>}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Whether file matches pattern; the empty pattern: whether the file is empty.
matches() {
  if [ -z "$2" ]; then [ ! -s "$1" ]; else grep -q -- "$2" "$1"; fi
}

# expect <status> <stdout pattern> <stderr pattern> <arguments...>
# Runs keyburn with the environment in the array `display` (no display by default).
display=(-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
expect() {
  local status=$1 out=$2 err=$3
  shift 3
  (cd "$work" && env "${display[@]}" "$keyburn" "$@") \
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
# An option where a value belongs is a missing value, and no folder is named after it.
expect 2 '' "^keyburn: missing value after '--workdir'" --workdir --startup-probe
if [ -e "$work/--startup-probe" ]; then
  echo "FAIL: keyburn --workdir --startup-probe made a folder '--startup-probe'" >&2
  failures=$((failures + 1))
fi
touch "$work/file"
expect 2 '' "^keyburn: cannot use '$work/file/cards' as the working directory" \
  --workdir "$work/file/cards"

# The export writes to standard output and says on standard error what went wrong: a
# workfile with no cards (only its end line) in a folder of its own.
cards="$work/cards"
mkdir -p "$cards"
printf '\0\0\0\0\0\0\0\0\0\0\0\0\377\377%030d\r\n\r\n' 0 | tr 0 '\0' >"$cards/Batch.kbw"
expect 0 '^ser0,ser1,config,' '' --workdir "$cards" --export Batch
expect 1 '' 'not allowed as a workfile name: give it without ".kbw"' \
  --workdir "$cards" --export Batch.kbw
# expect_unwritable <stdout: /dev/full, or - for closed> <stderr pattern>
expect_unwritable() {
  local target=$1 err=$2
  if [ "$target" = - ]; then
    env -u DISPLAY "$keyburn" --workdir "$cards" --export Batch >&- 2>"$work/err" </dev/null
  else
    env -u DISPLAY "$keyburn" --workdir "$cards" --export Batch >"$target" 2>"$work/err" </dev/null
  fi
  local got=$?
  if [ "$got" -ne 1 ] || ! matches "$work/err" "$err"; then
    echo "FAIL: keyburn --export to $target: status $got (expected 1)" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
}
expect_unwritable /dev/full '^keyburn: cannot write the export to standard output: No space left'
expect_unwritable - '^keyburn: cannot write the export to standard output: Bad file descriptor'
# The window without a display: as a bare start in an SSH session would be, with no
# platform forced; with X11 forced; and with a display named that nothing answers.
no_display='^keyburn: no display found'
without='--export, --help and --version work'
display=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
expect 1 '' "$no_display (DISPLAY and WAYLAND_DISPLAY are not set)"
expect 1 '' "$without"
display=(-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
expect 1 '' "$no_display (DISPLAY is not set)" --simulate
silent=4711
while [ -e "/tmp/.X11-unix/X$silent" ]; do silent=$((silent + 1)); done
display=(-u WAYLAND_DISPLAY "DISPLAY=unix:$silent" QT_QPA_PLATFORM=xcb)
expect 1 '' "$no_display: the window system cannot be reached (DISPLAY unix:$silent" --simulate
expect 1 '' "$without" --simulate
display=(-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
if grep -q 'Reinstalling' "$work/err"; then
  echo "FAIL: Qt's advice to reinstall is shown" >&2
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "command line test: $failures failures"
  exit 1
fi
echo "command line test: help, version, mistakes, the export and a start without a display answered"
