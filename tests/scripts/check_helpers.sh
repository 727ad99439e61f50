# Sourced by the script tests: a scratch folder `work`, removed at exit, and `fail`,
# which names a failed check on standard error and counts it in `failures`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
