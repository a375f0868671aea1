#!/usr/bin/env bash
# scripts/lib/packages.sh for a user who can install nothing (not root, no sudo): it names the
# missing packages and the command to install them, and stops with status 1; and the locale the
# tests use, made where it is missing.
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
# The tests' locale, where the C library lacks it: made as Debian makes it (its line in
# locale.gen enabled, then locale-gen) as root; without root and sudo, the commands are named and
# the script stops. Every program but bash, grep, sed, tr and tee is a stand-in here: the locale
# list, the package query, the user's id, and locale-gen, which only notes that it ran.
fakes=$work/locale-bin
mkdir "$fakes"
for program in bash grep sed tr tee cat; do ln -s "$(command -v "$program")" "$fakes/$program"; done
printf '#!/bin/sh\nprintf "C\\nC.utf8\\nPOSIX\\n"\n' >"$fakes/locale"
printf '#!/bin/sh\necho "install ok installed"\n' >"$fakes/dpkg-query"
printf '#!/bin/sh\necho ran >>"%s"\n' "$work/locale-gen.log" >"$fakes/locale-gen"
chmod 755 "$fakes"/locale "$fakes"/dpkg-query "$fakes"/locale-gen
printf '# en_US.UTF-8 UTF-8\n# ja_JP.EUC-JP EUC-JP\n# ja_JP.UTF-8 UTF-8\n' >"$work/locale.gen"
make_locale() {  # make_locale USER_ID: ensure_locale as that user, its output in $work/out
  printf '#!/bin/sh\necho %s\n' "$1" >"$fakes/id"
  chmod 755 "$fakes/id"
  env PATH="$fakes" LOCALE_GEN="$work/locale.gen" bash -c \
    'source "$1"; ensure_locale ja_JP.UTF-8; echo "went on"' - "$lib/packages.sh" >"$work/out" 2>&1
}
status=0
make_locale 1000 || status=$?
[ "$status" -eq 1 ] || fail "locale without root: status $status, not 1: $(cat "$work/out")"
grep -qx "Missing locale: ja_JP.UTF-8" "$work/out" || fail "the locale is not named: $(cat "$work/out")"
grep -qx "  locale-gen" "$work/out" || fail "no command to make it: $(cat "$work/out")"
grep -q "went on" "$work/out" && fail "the script went on without the locale"
[ -e "$work/locale-gen.log" ] && fail "locale-gen ran without root"
status=0
make_locale 0 || status=$?
[ "$status" -eq 0 ] && grep -q "went on" "$work/out" || fail "locale as root: status $status: $(cat "$work/out")"
[ "$(cat "$work/locale.gen")" = "$(printf '# en_US.UTF-8 UTF-8\n# ja_JP.EUC-JP EUC-JP\nja_JP.UTF-8 UTF-8')" ] ||
  fail "locale.gen: $(cat "$work/locale.gen")"
[ "$(cat "$work/locale-gen.log" 2>/dev/null)" = ran ] || fail "locale-gen did not run once"

[ "$failures" -eq 0 ] && echo "packages tests passed"
exit $((failures > 0))
