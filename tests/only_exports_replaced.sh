#!/usr/bin/env bash
# csv2kvn-batch replaces only an export: a named file that exists must be empty or begin as an
# export begins, or be a stream; anything else (the second CSV file of `*.csv`) is refused
# before any file is made, with exit status 1 and a message naming it, unless --force.
#   only_exports_replaced.sh BATCH DATA_DIR
set -uo pipefail
batch=$(realpath "$1")
data=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The export of a.csv, as every run that replaces makes it.
cp "$data/fruit.csv" "$work/a.csv"
"$batch" "$work/a.csv" "$work/a.kvn" || fail "the plain run failed"
expected=$work/a.kvn

# fresh NAME: a new folder $work/NAME holding a.csv and b.csv, two CSV files.
fresh() {
  rm -rf "${work:?}/$1" && mkdir "$work/$1" || return
  cp "$data/fruit.csv" "$work/$1/a.csv"
  printf 'Other,Data\r\nx,1\r\n' >"$work/$1/b.csv"
}
# run_in NAME COMMAND...: COMMAND in $work/NAME; the status goes to $status, stderr to $work/err.
run_in() {
  local name=$1
  shift
  status=0
  (cd "$work/$name" && "$@") 2>"$work/err" || status=$?
}
holds() { [ "$(ls -A "$work/$1" | tr '\n' ' ')" = "$2" ]; }

# The glob of two CSV files: refused, both intact, nothing made beside them.
fresh glob
run_in glob bash -c '"$0" *.csv' "$batch"
[ "$status" -eq 1 ] || fail "two CSV files: status $status: $(cat "$work/err")"
grep -qF "'b.csv' exists and is no export file" "$work/err" || fail "two CSV files: $(cat "$work/err")"
cmp -s "$work/glob/a.csv" "$data/fruit.csv" || fail "two CSV files: a.csv changed"
[ "$(od -An -c "$work/glob/b.csv" | tr -d ' \n')" = 'Other,Data\r\nx,1\r\n' ] ||
  fail "two CSV files: b.csv changed"
holds glob "a.csv b.csv " || fail "two CSV files: the folder holds $(ls -A "$work/glob")"

# In Japanese too, the file named.
run_in glob env LC_ALL=ja_JP.UTF-8 "$batch" a.csv b.csv
[ "$status" -eq 1 ] && grep -qF "'b.csv' は既にあり、エクスポートファイルではありません" "$work/err" ||
  fail "two CSV files, in Japanese: status $status: $(cat "$work/err")"

# With --force the second is replaced by the export, wherever the option stands.
for force in "--force a.csv b.csv" "a.csv b.csv --force" "--fo a.csv b.csv"; do
  fresh forced
  # shellcheck disable=SC2086  # the words of $force are the arguments
  run_in forced "$batch" $force
  [ "$status" -eq 0 ] && cmp -s "$work/forced/b.csv" "$expected" ||
    fail "$force: status $status: $(cat "$work/err")"
done

# An existing export file by what it holds (printf's format): replaced (0), or refused (1) and
# kept as it was.
cases=(
  0 ''                   "empty"
  0 '\034\000\004\000\003'  "an earlier export's start"
  1 'x'                  "one byte"
  1 '\034\000\004'        "cut before the mark's zero byte"
  1 'ab\004x'            "the header mark without its zero byte"
  1 'Name\r\n'           "a CSV file"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  want=${cases[i]} what=${cases[i + 2]}
  fresh existing
  # shellcheck disable=SC2059  # the case is the format
  printf "${cases[i + 1]}" >"$work/existing/out.kvn"
  cp "$work/existing/out.kvn" "$work/before"
  run_in existing "$batch" a.csv out.kvn
  [ "$status" -eq "$want" ] || fail "$what: status $status, not $want: $(cat "$work/err")"
  if [ "$want" -eq 0 ]; then
    cmp -s "$work/existing/out.kvn" "$expected" || fail "$what: not replaced"
  else
    cmp -s "$work/existing/out.kvn" "$work/before" || fail "$what: changed"
    grep -qxF "csv2kvn-batch: 'out.kvn' exists and is no export file; nothing was written (--force replaces it)" \
      "$work/err" || fail "$what: $(cat "$work/err")"
    holds existing "a.csv b.csv out.kvn " || fail "$what: the folder holds $(ls -A "$work/existing")"
  fi
done

# A link to a CSV file: its target is judged, and kept.
fresh link
ln -s b.csv "$work/link/out.kvn"
run_in link "$batch" a.csv out.kvn
[ "$status" -eq 1 ] && [ -L "$work/link/out.kvn" ] && grep -qF "b.csv' exists" "$work/err" ||
  fail "a link to a CSV file: status $status: $(cat "$work/err")"

# A stream is written through, never judged.
fresh fifo
mkfifo "$work/fifo/out.kvn"
cat "$work/fifo/out.kvn" >"$work/from-fifo" &
reader=$!
run_in fifo timeout 20 "$batch" a.csv out.kvn
wait "$reader"
[ "$status" -eq 0 ] && cmp -s "$work/from-fifo" "$expected" ||
  fail "a FIFO: status $status: $(cat "$work/err")"
"$batch" "$data/fruit.csv" - 2>"$work/err" | cmp -s - "$data/fruit.kvn" ||
  fail "standard output: $(cat "$work/err")"

# The program's own default is replaced whatever stands there, as the desktop program does.
mkdir -p "$work/program/kelvane"
cp "$batch" "$work/program/csv2kvn-batch"
printf 'Name\r\n' >"$work/program/kelvane/temp.kvn"
"$work/program/csv2kvn-batch" "$data/fruit.csv" 2>"$work/err" &&
  cmp -s "$work/program/kelvane/temp.kvn" "$data/fruit.kvn" || fail "the default: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "only-exports tests passed"
exit $((failures > 0))
