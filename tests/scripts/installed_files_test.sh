#!/usr/bin/env bash
# What the package puts in front of an installed user, checked in an installed tree:
# Debian's copyright file (machine-readable), the changelog of a native package for the
# program's version, the operator's manual (its chapters, their links, nothing of the
# source tree or of Windows), and a manual page whose synopsis names every option of --help.
#
#   tests/scripts/installed_files_test.sh <build folder>    installs it into a scratch
#                                                             folder first (cmake --install)
#   tests/scripts/installed_files_test.sh <installed root>  a tree with usr/ in it, such
#                                                             as an unpacked .deb
set -uo pipefail
given=${1:?usage: installed_files_test.sh <build folder | installed root>}
sources=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/scripts/check_helpers.sh
source "$(dirname "$0")/check_helpers.sh"

if [ -f "$given/CMakeCache.txt" ]; then
  root=$work/root
  if ! DESTDIR=$root "${CMAKE:-cmake}" --install "$given" --prefix /usr >"$work/install" 2>&1; then
    cat "$work/install" >&2
    echo "installed files test: cmake --install failed" >&2
    exit 1
  fi
else
  root=$given
fi
doc=$root/usr/share/doc/keyburn
program=$root/usr/bin/keyburn

# copyright: the machine-readable format, with a files paragraph.
copyright=$doc/copyright
if [ ! -f "$copyright" ]; then
  fail "no $copyright"
else
  head -n 1 "$copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright: no Format line first"
  for field in 'Files: \*' 'Copyright: .' 'License: .'; do
    grep -q "^$field" "$copyright" || fail "copyright: no '$field' field"
  done
fi

# changelog.gz: one entry for the version the program reports, in Debian's form.
version=$(env -u DISPLAY "$program" --version </dev/null | sed -n 's/^Keyburn //p')
[ -n "$version" ] || fail "$program --version names no version"
if ! gzip -dc "$doc/changelog.gz" >"$work/changelog" 2>/dev/null; then
  fail "no readable $doc/changelog.gz"
else
  head -n 1 "$work/changelog" | grep -qxF "keyburn ($version) unstable; urgency=medium" ||
    fail "changelog: first line is not the entry of $version: $(head -n 1 "$work/changelog")"
  grep -qE '^ -- .+ <.+>  [A-Z][a-z]{2}, [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} \+0000$' \
    "$work/changelog" || fail "changelog: no maintainer line with an RFC 2822 date"
fi

# The operator's manual: a README that says how to start an installed Keyburn and
# names no scripts/ of the source tree, the chapters of packaging/docs-linux.list and
# no other, every link among them leading to a chapter and heading that are there, and
# nothing of the source tree's tools or of Windows (packaging/docs.py check-linux).
readme=$doc/README.md
if [ ! -f "$readme" ]; then
  fail "no $readme"
else
  grep -q 'scripts/' "$readme" && fail "README names commands of the source tree"
  grep -q 'keyburn --simulate' "$readme" || fail "README does not say how to start"
  expected=$(grep -v '^#' "$sources/packaging/docs-linux.list" | grep . | sort)
  installed=$(cd "$doc/manual" 2>/dev/null && ls | sort)
  [ "$installed" = "$expected" ] || fail "the installed chapters are not those of docs-linux.list:
$installed"
  for chapter in $expected; do
    grep -qF "(manual/$chapter)" "$readme" || fail "README does not lead to $chapter"
  done
  python3 "$sources/packaging/docs.py" check-linux "$doc" >"$work/documents" 2>&1 ||
    fail "the installed manual:
$(cat "$work/documents")"
fi

# The manual page's synopsis names every option that --help lists.
page=$root/usr/share/man/man1/keyburn.1.gz
if ! gzip -dc "$page" >"$work/page" 2>/dev/null; then
  fail "no readable $page"
else
  sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$work/page" | sed 's/\\-/-/g' >"$work/synopsis"
  env -u DISPLAY "$program" --help </dev/null |
    grep -oE '^ +(-[a-z], )?--[a-z][a-z-]*' | grep -oE -- '-[a-z]\b|--[a-z][a-z-]*' |
    sort -u >"$work/options"
  [ -s "$work/options" ] || fail "--help lists no options"
  while read -r option; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$work/synopsis" ||
      fail "the manual page's synopsis leaves out $option"
  done <"$work/options"
fi

if [ "$failures" -gt 0 ]; then
  echo "installed files test: $failures failures"
  exit 1
fi
echo "installed files test: copyright, changelog, the operator's manual and the manual page as an installed user needs them"
