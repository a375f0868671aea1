#!/usr/bin/env bash
# scripts/lib/packages.sh for a user who can install nothing (not root, no sudo): it names the
# missing packages and the command to install them, and stops with status 1.
#   packages_test.sh SCRIPTS_LIB
set -u
lib=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v dpkg-query >/dev/null || { echo "no dpkg-query"; exit 77; }

# A PATH of the few programs the function uses, and no sudo.
mkdir "$work/bin"
for program in bash dpkg-query grep id; do ln -s "$(command -v "$program")" "$work/bin/$program"; done
chmod 755 "$work"
run=(env PATH="$work/bin" bash -c 'source "$1"; ensure_packages coreutils csv2kvn-no-such-package; echo "went on"' - "$lib/packages.sh")
if [ "$(id -u)" -eq 0 ]; then
  run=(setpriv --reuid=65534 --regid=65534 --clear-groups "${run[@]}")
fi
status=0
"${run[@]}" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "status $status, not 1: $(cat "$work/out")"
grep -qx "Missing Debian packages: csv2kvn-no-such-package" "$work/out" ||
  fail "the missing packages are not named: $(cat "$work/out")"
grep -qx "  apt-get install csv2kvn-no-such-package" "$work/out" ||
  fail "no command to install them: $(cat "$work/out")"
grep -q "went on" "$work/out" && fail "the script went on"
[ "$failures" -eq 0 ] && echo "packages tests passed"
exit $((failures > 0))
