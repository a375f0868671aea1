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

# A folder on the way that mallory swaps for her link to alice's private folder: refused, named
# with its owner; nothing in the private folder is touched, nothing is swept there.
mkdir "$home/private" && chown "$alice:$group" "$home/private" && chmod 700 "$home/private"
printf 'private\n' >"$home/private/q1.kvn" && chown "$alice:$group" "$home/private/q1.kvn"
chmod 600 "$home/private/q1.kvn"
as "$alice" touch "$home/private/.~kvnalice2.tmp"
as "$alice" mkdir "$shared/reports"
as "$mallory" mv "$shared/reports" "$shared/reports.old"
as "$mallory" ln -s "$home/private" "$shared/reports"
convert "mallory's link on the way" 1 "reports' is a symbolic link of $mallory" \
  "$shared/reports/q1.kvn"
[ "$(cat "$home/private/q1.kvn")" = "private" ] || fail "mallory's link on the way: q1.kvn changed"
[ -e "$home/private/.~kvnalice2.tmp" ] || fail "mallory's link on the way: swept the private folder"
rm -rf "$shared/reports" "$shared/reports.old"

# A run of alice's held with a standard input of its own: `held_run NAME EXPORT` starts it in
# the background (its pid in $runner) and returns once it has inspected its export and waits
# for its input in read(2); `feed` then gives it fruit.csv and its end.
held_run() {
  rm -f "$root/in.fifo" "$home/pid"
  mkfifo "$root/in.fifo"
  as "$alice" bash -c 'echo $$ >"$0"; exec "$@"' "$home/pid" "$batch" - "$2" \
    <"$root/in.fifo" 2>"$root/stderr" &
  runner=$!
  exec 3>"$root/in.fifo"
  local tries=0
  # read(2) of descriptor 0: call 0 on x86-64, 63 on arm64
  until [ -s "$home/pid" ] && read -r call fd _ <"/proc/$(cat "$home/pid")/syscall" 2>/dev/null &&
    { [ "$call" = 0 ] || [ "$call" = 63 ]; } && [ "$fd" = 0x0 ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 1000 ] || { fail "$1: the run never waited for its input"; break; }
    sleep 0.01
  done
}
feed() {
  cat "$root/fruit.csv" >&3
  exec 3>&-
}

# A FIFO that mallory swaps for her link to alice's private FIFO while alice's run waits for its
# input: the link is refused, nothing goes into alice's FIFO.
as "$alice" mkfifo -m 0600 "$home/alice.fifo"
as "$mallory" mkfifo -m 0664 "$shared/pipe"
as "$mallory" ln -s "$home/alice.fifo" "$shared/.mlink"
held_run "FIFO swapped for a link" "$shared/pipe"
# A reader on alice's FIFO, held open here, which the run must never reach.
exec 4<>"$home/alice.fifo"
as "$mallory" mv -f "$shared/.mlink" "$shared/pipe"
feed
got=0
wait "$runner" || got=$?
echo "FIFO swapped for a link: status $got: $(cat "$root/stderr")"
[ "$got" -eq 1 ] || fail "FIFO swapped for a link: status $got"
if IFS= read -r -t 1 -N 1 _ <&4; then fail "FIFO swapped for a link: alice's FIFO was written"; fi
exec 4>&-
rm -f "$shared/pipe" "$home/alice.fifo"

# A run of alice's held right after it made its temporary file: `held_at_creation NAME` starts
# it (its pid in $runner, its trace in $root/held.trace) and returns while it is held, with the
# temporary file's name in $temp. Which open makes it is taken from a trace of a free run.
hold_trace() {
  rm -f "$shared/held.kvn"
  strace -f -qq -o "$1" -e trace=openat "${@:2}" \
    setpriv --reuid="$alice" --regid="$group" --clear-groups -- \
    bash -c 'umask 022; exec "$@"' - "$batch" "$root/fruit.csv" "$shared/held.kvn" \
    2>"$root/stderr"
}
held_at_creation() {
  hold_trace "$root/free.trace"
  local n
  n="$(awk '{ count[$1]++ } /O_CREAT/ && /kvn/ { print count[$1]; exit }' "$root/free.trace")"
  temp=""
  rm -f "$root/held.trace"
  hold_trace "$root/held.trace" -e inject="openat:delay_exit=4s:when=$n" &
  runner=$!
  local tries=0
  until grep -q DELAYED "$root/held.trace" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 1000 ] || { fail "$1: the run was never held"; return; }
    sleep 0.01
  done
  temp="$(grep -o '\.~kvn[a-z0-9]*\.tmp' "$root/held.trace" | head -n 1)"
}

# A FIFO that mallory renames over alice's fresh temporary file: the run never opens it and
# ends by itself (or at once on SIGTERM), with its export made.
held_at_creation "FIFO at the temporary name"
as "$mallory" mkfifo -m 0666 "$shared/.mfifo"
as "$mallory" mv -f "$shared/.mfifo" "$shared/$temp"
# The run is the first process of its trace; given 10 s to end, then SIGTERM, then SIGKILL.
pid="$(awk '{ print $1; exit }' "$root/held.trace")"
ended=0
for _ in $(seq 100); do kill -0 "$runner" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
if [ "$ended" -eq 0 ]; then
  fail "FIFO at the temporary name: the run did not end by itself"
  kill -TERM "$pid" 2>/dev/null
  sleep 1
  if kill -0 "$pid" 2>/dev/null; then
    fail "FIFO at the temporary name: the run did not end on SIGTERM either"
    kill -KILL "$pid" 2>/dev/null
  fi
fi
wait "$runner"
opens="$(grep -c "$temp\"" "$root/held.trace")"
echo "FIFO at the temporary name: $(cat "$root/stderr"): $temp opened $opens times"
[ "$opens" -eq 1 ] || fail "FIFO at the temporary name: $temp opened $opens times, only made once"
[ -p "$shared/$temp" ] || fail "FIFO at the temporary name: mallory's FIFO is gone"
rm -f "$shared/$temp" "$shared/held.kvn"

# A third user, outside the group, never reads alice's export while it is made: the temporary
# file is private until it is moved.
held_at_creation "the temporary file, held"
got=0
setpriv --reuid=60003 --regid=60003 --clear-groups -- cat "$shared/$temp" >/dev/null 2>&1 || got=$?
mode="$(stat -c %a "$shared/$temp")"
wait "$runner"
echo "the temporary file, held: mode $mode, another user's read: status $got"
[ "$got" -ne 0 ] || fail "the temporary file, held: another user read it (mode $mode)"
[ "$(stat -c '%a' "$shared/held.kvn")" = 664 ] ||
  fail "the temporary file, held: the export is $(stat -c '%a' "$shared/held.kvn"), expected 664"
rm -f "$shared/held.kvn"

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

# The sweep takes alice's own leftovers only, never mallory's, and 200 decoys of mallory's of
# the pattern keep none of alice's from going (hers made first: some folders list the newest
# first).
for i in 1 2 3 4 5; do as "$alice" touch "$shared/.~kvnalice$i.tmp"; done
as "$mallory" bash -c 'for i in $(seq 100 299); do : >"$1/.~kvnmal$i.tmp"; done' - "$shared"
convert "the sweep" 0 "" "$shared/temp.kvn"
kept="$(compgen -G "$shared/.~kvnalice?.tmp" | wc -l)"
decoys="$(compgen -G "$shared/.~kvnmal???.tmp" | wc -l)"
echo "the sweep: $kept of alice's 5 leftovers kept, $decoys of mallory's 200 decoys"
[ "$decoys" -eq 200 ] || fail "the sweep took mallory's files: $decoys of 200 left"
[ "$kept" -eq 0 ] || fail "the sweep left $kept of alice's own leftovers"

exit $((failures > 0))
