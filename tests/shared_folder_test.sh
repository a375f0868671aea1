#!/usr/bin/env bash
# An export folder shared by a group, with one hostile member: two users of one group (numeric
# ids, so no account is made) convert into one folder set up as README says (chgrp GROUP,
# chmod 2775), under the default umask 022. Root only (it acts as each user); 77 skips.
#   shared_folder_test.sh BATCH
set -uo pipefail
batch="$1"
alice=60001 mallory=60002 group=60000
as() {  # as UID COMMAND...: COMMAND as that user, in the group, with the default umask
  local uid="$1"
  shift
  setpriv --reuid="$uid" --regid="$group" --clear-groups -- bash -c 'umask 022; exec "$@"' - "$@"
}
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "needs root to act as two users: skipped"
  exit 77
fi

root="$(mktemp -d /tmp/csv2kvn-shared-XXXXXX)"
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
if ! as "$alice" test -x "$batch"; then
  echo "$batch cannot be run by another user: skipped"
  exit 77
fi
shared="$root/kelvane"
home="$root/alice"
mkdir "$shared" "$home"
chgrp "$group" "$shared" && chmod 2775 "$shared"
chown "$alice:$group" "$home" && chmod 700 "$home"
printf 'Name,Qty\r\napple,12\r\n' >"$root/fruit.csv"
chmod 644 "$root/fruit.csv"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
secret() {  # secret NAME: a private file of alice's, 0600
  printf 'private\n' >"$home/$1"
  chown "$alice:$group" "$home/$1" && chmod 600 "$home/$1"
}
# convert NAME EXPECTED_STATUS MESSAGE EXPORT: alice converts fruit.csv into EXPORT.
convert() {
  local name="$1" status="$2" message="$3" export_path="$4" got=0
  as "$alice" "$batch" "$root/fruit.csv" "$export_path" 2>"$root/stderr" || got=$?
  local said
  said="$(cat "$root/stderr")"
  echo "$name: status $got: ${said:-(nothing)}"
  [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status"
  [[ "$said" == *"$message"* ]] || fail "$name: message '$said', expected '$message'"
}

# A link that mallory plants is never followed, to a file or to nowhere, and names its owner.
secret secret.txt
as "$mallory" ln -s "$home/secret.txt" "$shared/temp.kvn"
convert "mallory's link to alice's file" 1 "is a symbolic link of $mallory" "$shared/temp.kvn"
[ "$(cat "$home/secret.txt")" = "private" ] || fail "mallory's link: alice's file changed"
as "$mallory" ln -s "$home/planted.kvn" "$shared/dangling.kvn"
convert "mallory's dangling link" 1 "is a symbolic link of $mallory" "$shared/dangling.kvn"
[ ! -e "$home/planted.kvn" ] || fail "mallory's dangling link: a file was made where it points"
rm -f "$shared/temp.kvn" "$shared/dangling.kvn"

# Alice's own link is followed: the file it points to is replaced, the link stays a link.
as "$alice" ln -s "$home/mine.kvn" "$shared/own.kvn"
convert "alice's own link" 0 "" "$shared/own.kvn"
[ -L "$shared/own.kvn" ] && [ -s "$home/mine.kvn" ] || fail "alice's own link: not followed"
rm -f "$shared/own.kvn"

# A FIFO that mallory swaps for a link to alice's file while alice's run waits for its input:
# what is opened is checked on its descriptor, and alice's file is not written.
secret document.txt
as "$mallory" mkfifo -m 0664 "$shared/pipe"
{ sleep 2; cat "$root/fruit.csv"; } | as "$alice" "$batch" - "$shared/pipe" 2>"$root/stderr" &
runner=$!
sleep 0.5
rm -f "$shared/pipe"
as "$mallory" ln -s "$home/document.txt" "$shared/pipe"
got=0
wait "$runner" || got=$?
echo "FIFO swapped for a link: status $got: $(cat "$root/stderr")"
[ "$got" -eq 1 ] || fail "FIFO swapped for a link: status $got"
[ "$(cat "$home/document.txt")" = "private" ] || fail "FIFO swapped for a link: alice's file written"
rm -f "$shared/pipe"

# Modes: mallory's 0777 file lends alice's export nothing; in the group's folder alice's export
# is group-writable under umask 022, so that mallory can replace it in turn.
as "$mallory" bash -c 'printf "\0\0\4\0x" >"$1" && chmod 777 "$1"' - "$shared/temp.kvn"
convert "over mallory's 0777 file" 0 "" "$shared/temp.kvn"
[ "$(stat -c '%u %a' "$shared/temp.kvn")" = "$alice 664" ] ||
  fail "over mallory's 0777 file: $(stat -c '%u %a' "$shared/temp.kvn"), expected $alice 664"
got=0
as "$mallory" "$batch" "$root/fruit.csv" "$shared/temp.kvn" 2>"$root/stderr" || got=$?
echo "the next member over alice's export: status $got: $(cat "$root/stderr")"
[ "$got" -eq 0 ] || fail "the next member over alice's export: status $got"
[ "$(stat -c '%u %a' "$shared/temp.kvn")" = "$mallory 664" ] ||
  fail "the next member: $(stat -c '%u %a' "$shared/temp.kvn"), expected $mallory 664"

# The sweep takes alice's own leftovers only, never mallory's.
as "$mallory" touch "$shared/.~kvnmallo1.tmp"
as "$alice" touch "$shared/.~kvnalice1.tmp"
convert "the sweep" 0 "" "$shared/temp.kvn"
[ -e "$shared/.~kvnmallo1.tmp" ] || fail "the sweep took mallory's file"
[ ! -e "$shared/.~kvnalice1.tmp" ] || fail "the sweep left alice's own leftover"

exit $((failures > 0))
