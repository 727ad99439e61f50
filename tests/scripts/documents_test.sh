#!/usr/bin/env bash
# The documents: every link among README.md and docs/ resolves; the Linux set and the
# Windows page that packaging/docs.py makes from their chapter lists hold every
# chapter they link to and nothing of the source tree or of the other system. Each
# check is then shown to fail on a copy of the documents spoilt in one way.
#
#   tests/scripts/documents_test.sh
set -uo pipefail
sources=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/scripts/check_helpers.sh
source "$(dirname "$0")/check_helpers.sh"

# A copy of what packaging/docs.py reads, so that it can be spoilt.
copy() {
  local to=$1
  mkdir -p "$to/packaging/windows"
  cp -r "$sources/docs" "$sources/README.md" "$to/"
  cp "$sources"/packaging/docs.py "$sources"/packaging/docs-*.list \
    "$sources/packaging/README.installed.md" "$to/packaging/"
  cp "$sources/packaging/windows/README.opening.md" "$to/packaging/windows/"
}

# Builds both sets of the tree `tree` and runs every check; prints what failed.
checks() {
  local tree=$1 docs=$1/packaging/docs.py
  python3 "$docs" check-sources 2>&1 || echo "check-sources failed"
  rm -rf "$tree/out"
  python3 "$docs" linux "$tree/out/linux" && python3 "$docs" check-linux "$tree/out/linux" 2>&1 ||
    echo "check-linux failed"
  python3 "$docs" windows "$tree/out/windows" &&
    python3 "$docs" check-windows "$tree/out/windows/Manual.html" 2>&1 || echo "check-windows failed"
}

copy "$work/good"
report=$(checks "$work/good")
[ -z "$report" ] || fail "the documents as they are:
$report"
page=$work/good/out/windows/Manual.html
[ -f "$page" ] && ! grep -q $'[^\r]$' "$page" || fail "Manual.html has lines that do not end in CR LF"
for chapter in $(grep -v '^#' "$sources/packaging/docs-windows.list"); do
  grep -q "<h1 id=\"${chapter%.md}\">" "$page" || fail "Manual.html lacks the chapter $chapter"
done
grep -q 'hacking' "$work/good/out/linux/README.md" && fail "the Linux README leads to the guide"

# Each spoilt copy: what is done to it, and the check that must say so.
cases=(
  "a link to a missing heading|sed -i 's/(workfiles.md#leaving-keyburn)/(workfiles.md#leaving)/' docs/manual/first-run.md|check-sources"
  "a link to a missing file|echo '[gone](gone.md)' >>docs/hacking.md|check-sources"
  "a chapter in no list|echo '# Spare' >docs/manual/spare.md|check-sources"
  "a list naming no chapter|echo 'spare.md' >>packaging/docs-windows.list|check-sources"
  "a passage left open|echo '<!-- linux -->' >>docs/manual/line.md|check-sources"
  "a shared link to the Linux chapter|echo 'See [Linux](linux.md).' >>docs/manual/files.md|check-windows"
  "a shared link to the Windows chapter|echo 'See [Windows](windows.md).' >>docs/manual/files.md|check-linux"
  "a Linux word for every system|echo 'Make it chmod 600.' >>docs/manual/workfiles.md|check-windows"
  "a Windows word for every system|echo 'From the Start menu.' >>docs/manual/workfiles.md|check-linux"
  "the guide in the Windows list|echo 'hacking.md' >>packaging/docs-windows.list; cp docs/hacking.md docs/manual/|check-windows"
  "a source tree command for operators|echo 'Run scripts/run.' >>docs/manual/production.md|check-linux"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name spoil expected <<<"$entry"
  tree=$work/spoilt
  rm -rf "$tree"
  copy "$tree"
  (cd "$tree" && eval "$spoil")
  report=$(checks "$tree")
  grep -q "^$expected failed" <<<"$report" || fail "$name: $expected did not fail:
$report"
done

if [ "$failures" -gt 0 ]; then
  echo "documents test: $failures failures"
  exit 1
fi
echo "documents test: links resolve, each set holds only its chapters, each check catches its fault"
