#!/usr/bin/env bash
# Bad inputs through csv2kvn-batch, end to end on the real file system: each gets its message and
# exit status, and the earlier export file stays byte for byte, with no temporary file left; with
# KVN, kvn check finds every export that a conversion wrote sound.
#   bad_inputs.sh BATCH [all [KVN]]   every case but the full disk
#   bad_inputs.sh BATCH full-disk     the kelvane folder on a full file system (needs mount; 77 skips)
set -uo pipefail
batch="$1"
mode="${2:-all}"
kvn="${3:-}"
export LC_ALL=ja_JP.UTF-8  # messages in Japanese, on stderr in UTF-8
source "$(dirname "${BASH_SOURCE[0]}")/system_text.sh"

root="$(mktemp -d /tmp/csv2kvn-bad-XXXXXX)"
trap 'umount "$root/full" 2>/dev/null; rm -rf "$root"' EXIT
earlier="$root/earlier.kvn"
printf '\000\000\004\000earlier export\377\r\n' >"$earlier"  # begins as an export
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
source "$(dirname "$0")/export_checks.sh"

# expect NAME STATUS MESSAGE SOURCE [EXPORT_FOLDER]: runs the batch tool on SOURCE with an earlier
# export file in place; checks the status, that stderr holds MESSAGE, and, on a failure, that the
# earlier export is untouched.
expect() {
  local name="$1" status="$2" message="$3" source="$4" folder="${5:-$root/kelvane}"
  mkdir -p "$folder"
  cp "$earlier" "$folder/temp.kvn"
  local got=0
  "$batch" "$source" "$folder/temp.kvn" 2>"$root/stderr" || got=$?
  local said
  said="$(cat "$root/stderr")"
  echo "$name: status $got: ${said:-(nothing)}"
  [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status"
  [[ "$said" == *"$message"* ]] || fail "$name: message '$said', expected '$message'"
  if [ "$status" -ne 0 ]; then
    cmp -s "$earlier" "$folder/temp.kvn" || fail "$name: the earlier export changed"
  elif [ "$got" -eq 0 ]; then
    check_export "$folder/temp.kvn"
  fi
  local entries
  entries="$(ls -A "$folder")"
  [ "$entries" = "temp.kvn" ] || fail "$name: kelvane holds: $entries"
}

repeat() {  # repeat TEXT COUNT: TEXT COUNT times, without a line end
  local i out=""
  for ((i = 0; i < $2; i++)); do out+="$1"; done
  printf '%s' "$out"
}

if [ "$mode" = "full-disk" ]; then
  mkdir -p "$root/full"
  mount -t tmpfs -o size=256k tmpfs "$root/full" 2>/dev/null || { echo "cannot mount a tmpfs: skipped"; exit 77; }
  # Fill the disk behind the earlier export, then convert a file whose export needs 1.2 MB.
  mkdir -p "$root/full/kelvane"
  cp "$earlier" "$root/full/kelvane/temp.kvn"
  dd if=/dev/zero of="$root/full/filler" bs=4k 2>/dev/null
  { echo "Name,Qty"; for ((k = 1; k <= 9000; k++)); do echo "item$k,$k"; done; } | sed 's/$/\r/' >"$root/big.csv"
  expect "full disk" 1 "I/O エラー (コード 112: $(system_text ja_JP.UTF-8 28))" "$root/big.csv" "$root/full/kelvane"

  # The same where the export can only be written in place: a folder that lets an unprivileged
  # user write its export but make no file. The room is taken before the first byte is
  # overwritten, so the disk's refusal names its own cause and the earlier export stays whole.
  nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if [ "$(id -u)" -eq 0 ] && "${nobody[@]}" test -x "$batch"; then
    rm -f "$root/full/filler"
    chmod 755 "$root" "$root/full"
    chmod 644 "$root/big.csv"
    mkdir -p "$root/full/shared"
    cp "$earlier" "$root/full/shared/temp.kvn"
    chmod 666 "$root/full/shared/temp.kvn"
    dd if=/dev/zero of="$root/full/filler" bs=4k 2>/dev/null
    got=0
    "${nobody[@]}" env LC_ALL=ja_JP.UTF-8 "$batch" "$root/big.csv" "$root/full/shared/temp.kvn" \
      2>"$root/stderr" || got=$?
    said="$(cat "$root/stderr")"
    echo "in place on a full disk: status $got: $said"
    [ "$got" -eq 1 ] || fail "in place on a full disk: status $got"
    [[ "$said" == *"に書き込めません: I/O エラー (コード 112: $(system_text ja_JP.UTF-8 28))"* ]] ||
      fail "in place on a full disk: message '$said'"
    cmp -s "$earlier" "$root/full/shared/temp.kvn" || fail "in place on a full disk: the earlier export changed"
    [ "$(ls -A "$root/full/shared")" = "temp.kvn" ] || fail "in place on a full disk: left $(ls -A "$root/full/shared")"
    # With room, a conversion writes the export in place, whole.
    rm -f "$root/full/filler"
    head -c 20000 "$root/big.csv" >"$root/mid.csv"
    chmod 644 "$root/mid.csv"
    "${nobody[@]}" "$batch" "$root/mid.csv" "$root/full/shared/temp.kvn" ||
      fail "in place with room: status $?"
    check_export "$root/full/shared/temp.kvn"
    [ "$(ls -A "$root/full/shared")" = "temp.kvn" ] || fail "in place with room: left $(ls -A "$root/full/shared")"
    # A second name of the export: written in place, it would change under that name too.
    ln "$root/full/shared/temp.kvn" "$root/full/second-name"
    cp "$root/full/shared/temp.kvn" "$root/before.kvn"
    got=0
    "${nobody[@]}" "$batch" "$root/mid.csv" "$root/full/shared/temp.kvn" 2>"$root/stderr" || got=$?
    echo "in place with a second name: status $got: $(cat "$root/stderr")"
    [ "$got" -eq 1 ] || fail "in place with a second name: status $got"
    cmp -s "$root/before.kvn" "$root/full/second-name" || fail "in place with a second name: it changed"
  else
    echo "in place on a full disk: skipped (needs root to act as an unprivileged user)"
  fi
  exit $((failures > 0))
fi

# An empty file is a table of no lines: it converts, to the 586-byte export of no records.
: >"$root/empty.csv"
expect "empty file" 0 "" "$root/empty.csv"
[ "$(stat -c %s "$root/kelvane/temp.kvn")" -eq 586 ] || fail "empty file: export not 586 bytes"

mkdir "$root/folder.csv"
expect "folder as the CSV" 1 "を開けません: フォルダーです (コード 5" "$root/folder.csv"

# Random bytes from a fixed seed. Their first 0x1A (at byte 53) ends the input: one line of one
# column, 52 bytes wide, converts. Without any 0x1A the whole file is read, and a field passes
# the bound.
seed=6
random_bytes=""
for ((i = 0; i < 16384; i++)); do
  seed=$(((seed * 1103515245 + 12345) % 2147483648))  # a fixed generator, the same in every shell
  printf -v hex '\\x%02x' $(((seed >> 16) % 256))
  random_bytes+="$hex"
done
printf "$random_bytes" >"$root/random.csv"
expect "random bytes" 0 "" "$root/random.csv"
[ "$(stat -c %s "$root/kelvane/temp.kvn")" -eq $((146 + 6 * (52 + 110))) ] || fail "random bytes: size"
tr -d '\032' <"$root/random.csv" >"$root/random-no-1a.csv"
expect "random bytes without 0x1A" 1 "3 行目 1 列目の値の長さ 301 バイトが上限の 127 バイトを超えています" \
  "$root/random-no-1a.csv"

# 2 GB of zero bytes, sparse: one line far beyond the bound, refused after its first read. Run
# with 1 GB of address space at most, so reading the file whole would fail (not in a sanitizer
# build, which reserves far more address space for itself).
truncate -s 2G "$root/sparse.csv"
limit="ulimit -v 1048576"
( $limit; "$batch" --version >/dev/null 2>&1 ) || limit=":"
start=$(date +%s%N)
( failures=0; $limit
  expect "2 GB sparse file" 1 "1 行目の長さが上限の 13000 バイトを超えています" "$root/sparse.csv"
  exit $((failures > 0)) ) || failures=$((failures + 1))
echo "2 GB sparse file: refused in $(( ($(date +%s%N) - start) / 1000000 )) ms"
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "2 GB sparse file: peak resident memory %M KiB" "$batch" "$root/sparse.csv" \
    "$root/kelvane/temp.kvn" 2>&1 >/dev/null | tail -n 1
fi

# 1 TB sparse, one short line before: each opt-in transform refuses line 2 while it reads, as
# the plain conversion does, with the same message, within the same 1 GB of address space.
printf 'Name\r\n' >"$root/huge.csv"
truncate -s 1T "$root/huge.csv"
for transform in "" --input-encoding=utf-8 --line-ends=any "--input-encoding=utf-8 --line-ends=any"; do
  cp "$earlier" "$root/kelvane/temp.kvn"
  got=0
  # shellcheck disable=SC2086  # the words of $transform are the options
  ( $limit; exec "$batch" $transform "$root/huge.csv" "$root/kelvane/temp.kvn" ) \
    2>"$root/stderr" || got=$?
  said=$(cat "$root/stderr")
  [ "$got" -eq 1 ] && [ "$said" = "csv2kvn-batch: '$root/huge.csv': 2 行目の長さが上限の 13000 バイトを超えています" ] ||
    fail "1 TB sparse file${transform:+ with $transform}: status $got, message '$said'"
  cmp -s "$earlier" "$root/kelvane/temp.kvn" || fail "1 TB sparse file $transform: the earlier export changed"
done

# A 2.4 MB CSV under address-space limits from too little to enough: each run converts (the
# same export as without a limit) or fails with a message; none ends by a signal or leaves a
# file. Threads that cannot start leave their part to the caller. Not under a sanitizer (see
# above).
if [ "$limit" != ":" ]; then
  { echo "h1,h2"; yes "$(repeat abcdefghijk, 20)" | head -n 10000; } | sed 's/$/\r/' >"$root/big.csv"
  "$batch" "$root/big.csv" "$root/big.kvn" || fail "2.4 MB CSV: no export without a limit"
  refused=0
  for kib in 8000 10000 14000 20000 30000 40000 50000 60000 80000 120000; do
    mkdir -p "$root/limited"
    cp "$earlier" "$root/limited/temp.kvn"
    got=0
    ( ulimit -c 0 -v "$kib"; exec "$batch" "$root/big.csv" "$root/limited/temp.kvn" ) \
      2>"$root/stderr" || got=$?
    said="$(cat "$root/stderr")"
    echo "2.4 MB CSV within $kib KiB of address space: status $got: ${said:-(nothing)}"
    case "$got" in
      0) cmp -s "$root/big.kvn" "$root/limited/temp.kvn" || fail "$kib KiB: a wrong export" ;;
      1) refused=$((refused + 1))
         [[ "$said" == "csv2kvn-batch: "* ]] && [ "$(wc -l <"$root/stderr")" -eq 1 ] ||
           fail "$kib KiB: message '$said'"
         cmp -s "$earlier" "$root/limited/temp.kvn" || fail "$kib KiB: the earlier export changed" ;;
      *) fail "$kib KiB: status $got: $said" ;;
    esac
    [ "$(ls -A "$root/limited")" = temp.kvn ] || fail "$kib KiB: left $(ls -A "$root/limited")"
  done
  [ "$refused" -gt 0 ] || fail "2.4 MB CSV: no limit was low enough to refuse it"
fi

# A named pipe is no file to convert: refused at once, where opening it would wait for a writer,
# and told as a pipe with the way to give it (standard input).
mkfifo "$root/pipe.csv"
expect "named pipe as the CSV" 1 \
  "'$root/pipe.csv' はパイプかデバイスで、ファイルではありません。SOURCE.csv に '-' を指定して標準入力から渡してください" \
  "$root/pipe.csv"

# An endless stream of zero bytes on standard input, of no known size: refused after its first
# read too.
expect "endless pipe as the CSV" 1 "1 行目の長さが上限の 13000 バイトを超えています" - \
  < <(yes '' | tr '\n' '\0' 2>/dev/null)

head -c 1048576 /dev/zero | tr '\\0' a >"$root/long.csv"
expect "one line of 1 MB" 1 "1 行目の長さが上限の 13000 バイトを超えています" "$root/long.csv"

repeat $'a\r\n' 32000 >"$root/lines32000.csv"
expect "32000 lines" 0 "" "$root/lines32000.csv"
[ "$(stat -c %s "$root/kelvane/temp.kvn")" -eq $((146 + 32005 * 112)) ] || fail "32000 lines: size"
repeat $'a\r\n' 32001 >"$root/lines32001.csv"
expect "32001 lines" 1 "32001 行目で CSV ファイルの行数が上限の 32000 行を超えました" "$root/lines32001.csv"

{ repeat a, 100; printf 'a\r\n'; } >"$root/columns101.csv"
expect "101 columns" 1 "1 行目で列数が上限の 100 列を超えています" "$root/columns101.csv"

{ printf 'x,'; repeat b 128; printf '\r\n'; } >"$root/field128.csv"
expect "128-byte field" 1 "1 行目 2 列目の値の長さ 128 バイトが上限の 127 バイトを超えています" "$root/field128.csv"

name_bytes=$((256 - ${#root} - 1))
long_source="$root/$(repeat n $((name_bytes - 4))).csv"
cp "$root/empty.csv" "$long_source"
expect "source path of 256 bytes" 1 "CSV ファイルのパスの長さ 256 バイトが上限の 255 バイトを超えています" "$long_source"

# The program's own kelvane/temp.kvn planted as a link to another file: the link itself is
# replaced, the file is untouched (a path the user names is followed instead: export_paths.sh).
printf 'Name,Qty\r\napple,12\r\n' >"$root/fruit.csv"
printf 'precious' >"$root/other"
mkdir -p "$root/app/kelvane"
cp "$batch" "$root/app/"
ln -s "$root/other" "$root/app/kelvane/temp.kvn"
"$root/app/$(basename "$batch")" "$root/fruit.csv" || fail "symbolic link: the conversion failed"
[ "$(cat "$root/other")" = precious ] || fail "symbolic link: the linked file changed"
[ -f "$root/app/kelvane/temp.kvn" ] && [ ! -L "$root/app/kelvane/temp.kvn" ] ||
  fail "symbolic link: still a link"
[ "$(stat -c %s "$root/app/kelvane/temp.kvn")" -eq 972 ] || fail "symbolic link: export not 972 bytes"
check_export "$root/app/kelvane/temp.kvn"
echo "temp.kvn as a symbolic link: replaced by the export, linked file untouched"

# temp.kvn is a folder: the export cannot be created there, and the folder stays as it was.
mkdir -p "$root/blocked/temp.kvn"
touch "$root/blocked/temp.kvn/inside"
got=0
"$batch" "$root/fruit.csv" "$root/blocked/temp.kvn" 2>"$root/stderr" || got=$?
echo "temp.kvn as a folder: status $got: $(cat "$root/stderr")"
[ "$got" -eq 1 ] && grep -q "(コード 5" "$root/stderr" || fail "folder as temp.kvn: status $got"
[ "$(ls -A "$root/blocked")" = temp.kvn ] && [ -f "$root/blocked/temp.kvn/inside" ] ||
  fail "folder as temp.kvn: the folder changed"

exit $((failures > 0))
