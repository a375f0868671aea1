#!/usr/bin/env bash
# The export paths that users name, end to end through csv2kvn-batch: each kind gets what it
# should, and nothing else is touched.
#   export_paths.sh BATCH DATA_DIR [KVN]
set -uo pipefail
batch=$(realpath "$1")
data=$2
kvn=${3:+$(realpath "$3")}
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
source "$(dirname "$0")/export_checks.sh"
cp "$data/fruit.csv" "$work/fruit.csv"
expected="$data/fruit.kvn"

# run EXPORT: converts fruit.csv into EXPORT; the status goes to $status, stderr to $work/err.
run() {
  status=0
  "$batch" "$work/fruit.csv" "$1" 2>"$work/err" || status=$?
}

# A regular file is replaced whole.
printf '\000\000\004\000earlier, longer than nothing' >"$work/plain.kvn"
run "$work/plain.kvn"
[ "$status" -eq 0 ] || fail "regular file: $(cat "$work/err")"
same_export "$expected" "$work/plain.kvn" && check_export "$work/plain.kvn"

# A link to a file: its target is replaced, and the link stays a link.
printf '\000\000\004\000earlier' >"$work/target.kvn"
ln -s target.kvn "$work/link.kvn"
run "$work/link.kvn"
[ "$status" -eq 0 ] && cmp -s "$work/target.kvn" "$expected" && [ -L "$work/link.kvn" ] ||
  fail "link to a file: $(cat "$work/err")"

# A chain of links, and a link whose target does not exist yet: the final target is created.
ln -s link.kvn "$work/chain.kvn"
printf '\000\000\004\000earlier' >"$work/target.kvn"
run "$work/chain.kvn"
[ "$status" -eq 0 ] && cmp -s "$work/target.kvn" "$expected" && [ -L "$work/chain.kvn" ] ||
  fail "chain of links: $(cat "$work/err")"
mkdir "$work/sub"
ln -s sub/new.kvn "$work/dangling.kvn"
run "$work/dangling.kvn"
[ "$status" -eq 0 ] && cmp -s "$work/sub/new.kvn" "$expected" && [ -L "$work/dangling.kvn" ] ||
  fail "dangling link: $(cat "$work/err")"

# A loop of links is refused.
ln -s loop2.kvn "$work/loop1.kvn"
ln -s loop1.kvn "$work/loop2.kvn"
run "$work/loop1.kvn"
[ "$status" -eq 1 ] && grep -q "cannot create '$work/loop1.kvn'" "$work/err" ||
  fail "loop of links: status $status, $(cat "$work/err")"

# A FIFO with a reader is written straight through: the reader gets the export, and the FIFO
# stays a FIFO. The run starts once the reader waits in its open (it counts as a reader from
# then on: the run's open, which never waits, finds one); a writer of nothing then ends the
# reader whatever the run did.
mkfifo "$work/pipe.kvn"
cat "$work/pipe.kvn" >"$work/from-pipe.kvn" &
reader=$!
for _ in $(seq 500); do
  # openat: 257 on x86-64, 56 on arm64
  read -r call _ <"/proc/$reader/syscall" 2>/dev/null && { [ "$call" = 257 ] || [ "$call" = 56 ]; } &&
    [ "$(cat "/proc/$reader/comm" 2>/dev/null)" = cat ] && break
  sleep 0.01
done
run "$work/pipe.kvn"
exec 3<>"$work/pipe.kvn"
exec 3>&-
wait "$reader"
[ "$status" -eq 0 ] && cmp -s "$work/from-pipe.kvn" "$expected" && [ -p "$work/pipe.kvn" ] ||
  fail "FIFO: $(cat "$work/err")"
[ "$(ls -A "$work" | grep -c '\.tmp$')" -eq 0 ] || fail "FIFO: a temporary file was left"

# "-" is standard output.
"$batch" "$work/fruit.csv" - >"$work/stdout.kvn" 2>"$work/err" || fail "standard output failed"
cmp -s "$work/stdout.kvn" "$expected" || fail "standard output: $(cat "$work/err")"
[ ! -e "$work/-" ] || fail "a file named '-' was made"

# A folder is refused, and stays as it was.
mkdir "$work/folder.kvn"
run "$work/folder.kvn"
[ "$status" -eq 1 ] && [ -z "$(ls -A "$work/folder.kvn")" ] && grep -q "code 5" "$work/err" ||
  fail "folder: status $status, $(cat "$work/err")"

# The source itself, by its own name, through a link or by another path, is refused before
# anything is written.
for same in "$work/fruit.csv" "$work/./fruit.csv" "$work/source-link.kvn"; do
  ln -sf fruit.csv "$work/source-link.kvn"
  run "$same"
  [ "$status" -eq 1 ] && grep -q "is the CSV file itself" "$work/err" &&
    cmp -s "$work/fruit.csv" "$data/fruit.csv" || fail "the source itself ($same): $(cat "$work/err")"
done

# An export name of 255 bytes, the whole path within the model: the temporary file's name stays
# within the folder's limit.
long_name=$(printf 'n%.0s' $(seq 251)).kvn
( cd "$work" && "$batch" fruit.csv "$long_name" ) 2>"$work/err" || fail "255-byte name: $(cat "$work/err")"
same_export "$expected" "$work/$long_name"

# The replaced file keeps its permission bits.
for mode in 640 600; do
  printf '\000\000\004\000earlier' >"$work/mode.kvn"
  chmod "$mode" "$work/mode.kvn"
  run "$work/mode.kvn"
  [ "$status" -eq 0 ] && [ "$(stat -c %a "$work/mode.kvn")" = "$mode" ] ||
    fail "mode $mode came back $(stat -c %a "$work/mode.kvn"): $(cat "$work/err")"
done

# A folder that forbids its user to make files but lets the export be written: written in
# place instead of refused. Permission bits bind only an unprivileged user.
as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if "${as_user[@]}" test -x "$batch"; then
  mkdir -p "$work/shared"
  printf '\000\000\004\000earlier, longer than the new export will be: %0999d' 0 >"$work/shared/temp.kvn"
  chmod 755 "$work"
  chmod 666 "$work/shared/temp.kvn" "$work/fruit.csv"
  [ ${#as_user[@]} -gt 0 ] && chown 65534:65534 "$work/shared" "$work/shared/temp.kvn"
  chmod 555 "$work/shared"
  inode=$(stat -c %i "$work/shared/temp.kvn")
  status=0
  "${as_user[@]}" "$batch" "$work/fruit.csv" "$work/shared/temp.kvn" 2>"$work/err" || status=$?
  chmod 755 "$work/shared"
  [ "$status" -eq 0 ] || fail "folder without new files: $(cat "$work/err")"
  [ "$(stat -c %i "$work/shared/temp.kvn")" = "$inode" ] || fail "folder without new files: not in place"
  same_export "$expected" "$work/shared/temp.kvn"
  [ "$(ls -A "$work/shared")" = temp.kvn ] || fail "folder without new files: $(ls -A "$work/shared")"
else
  echo "(the folder-without-new-files case is left out: $batch is not runnable by nobody)"
fi

[ "$failures" -eq 0 ] && echo "export_paths: all passed"
exit $((failures > 0))
