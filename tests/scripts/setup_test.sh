#!/usr/bin/env bash
# The package detection of scripts/setup, run against stand-in dpkg-query, apt-get
# and sudo commands first on the PATH: each case says which packages dpkg reports as
# installed, and the test checks what setup asks apt-get to install. Needs neither
# root nor a network, and installs nothing.
#
#   tests/scripts/setup_test.sh <source folder>
set -euo pipefail
source_dir=$(cd "${1:?usage: setup_test.sh <source folder>}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# dpkg-query -W -f='${Package} ${Status}\n' <names>: logs the names asked about and
# answers as a real one would from $work/dpkg-state ("name status" lines). It exits
# with 1 when a name is unknown, or with $DPKG_QUERY_FAILS when that is set.
cat >"$work/bin/dpkg-query" <<'STANDIN'
#!/usr/bin/env bash
shift 2  # -W -f=...
printf '%s\n' "$@" >>"$STANDIN_LOG/asked"
if [ -n "${DPKG_QUERY_FAILS:-}" ]; then
  echo "dpkg-query: error: the package database is locked" >&2
  exit "$DPKG_QUERY_FAILS"
fi
status=0
for p in "$@"; do
  line=$(awk -v p="$p" '{ n = $1; sub(/:.*/, "", n) } n == p { print; exit }' \
         "$STANDIN_LOG/dpkg-state")
  if [ -n "$line" ]; then echo "$line"; else
    echo "dpkg-query: no packages found matching $p" >&2
    status=1
  fi
done
exit $status
STANDIN
# apt-get: logs "update" and each install as one line: the package names.
cat >"$work/bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
[ "$1" = update ] && { echo update >>"$STANDIN_LOG/apt"; exit 0; }
names=()
for a in "$@"; do case "$a" in install | -*) ;; *) names+=("$a") ;; esac; done
echo "install ${names[*]}" >>"$STANDIN_LOG/apt"
[ "${DEBIAN_FRONTEND:-}" = noninteractive ] || { echo "apt-get: would ask questions" >&2; exit 1; }
STANDIN
# sudo: runs the command as it is, without the caller's environment (as sudo does).
cat >"$work/bin/sudo" <<'STANDIN'
#!/usr/bin/env bash
exec env -i PATH="$PATH" STANDIN_LOG="$STANDIN_LOG" "$@"
STANDIN
chmod +x "$work/bin"/*

failures=0
fail() {
  echo "FAIL: $case_name: $*" >&2
  failures=$((failures + 1))
}

# run_setup <dpkg-state lines>: runs scripts/setup with the stand-ins; leaves the
# names dpkg-query was asked about in $asked and apt-get's calls in $apt.
run_setup() {
  rm -f "$work/asked" "$work/apt"
  printf '%s' "$1" >"$work/dpkg-state"
  touch "$work/asked" "$work/apt"
  if ! PATH="$work/bin:$PATH" STANDIN_LOG="$work" "$source_dir/scripts/setup" \
       >"$work/out" 2>&1; then
    fail "scripts/setup failed: $(cat "$work/out")"
  fi
  asked=$(cat "$work/asked")
  apt=$(cat "$work/apt")
}

# The packages asked about, with one line for every name in $1 taken out, as the
# list apt-get gets: "install a b c".
install_line_without() {
  local names
  names=$(grep -vxF -f <(printf '%s\n' $1 "") <<<"$2" | tr '\n' ' ')
  echo "install ${names% }"
}

case_name="nothing installed, KEYBURN_SKIP_WINDOWS=1"
KEYBURN_SKIP_WINDOWS=1 run_setup ""
required=$asked
[ -n "$required" ] || fail "dpkg-query was never asked"
[ "$apt" = "update
$(install_line_without "" "$required")" ] || fail "apt-get calls: $apt"
for tool in git python3 cmake ninja-build g++ qt6-base-dev clang-format clang-tidy dpkg-dev file \
            fonts-dejavu-core fonts-liberation; do
  grep -qx -- "$tool" <<<"$required" || fail "$tool is not among the packages installed"
done

case_name="nothing installed"
run_setup ""
windows=$(grep -vxF -f <(echo "$required") <<<"$asked" || true)
[ -n "$windows" ] || fail "no Windows packages were asked about"
[ "$apt" = "update
$(install_line_without "" "$required")
$(install_line_without "" "$windows")" ] || fail "apt-get calls: $apt"

case_name="everything installed"
run_setup "$(sed 's/$/ install ok installed/' <<<"$required
$windows")
"
[ -z "$apt" ] || fail "apt-get was called: $apt"

case_name="some installed"
# g++ as dpkg names a package of the machine's architecture; clang removed with its
# configuration kept; wine half installed: neither of the last two counts.
run_setup "cmake install ok installed
git install ok installed
g++:amd64 install ok installed
clang deinstall ok config-files
wine install ok half-installed
wine64 install ok installed
"
[ "$apt" = "update
$(install_line_without "cmake git g++" "$required")
$(install_line_without "wine64" "$windows")" ] || fail "apt-get calls: $apt"

case_name="dpkg-query failing"
DPKG_QUERY_FAILS=2 run_setup "cmake install ok installed
"
[ "$apt" = "update
$(install_line_without "" "$required")
$(install_line_without "" "$windows")" ] || fail "apt-get calls: $apt"

if [ "$failures" -gt 0 ]; then
  echo "setup test: $failures failures"
  exit 1
fi
echo "setup test: every case installs exactly what is missing"
