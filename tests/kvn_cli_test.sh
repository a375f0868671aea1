#!/usr/bin/env bash
# kvn end to end: exit codes, usage errors, standard input, and round trips through csv2kvn-batch.
set -u
kvn=$1
batch=$2
data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
source "$(dirname "${BASH_SOURCE[0]}")/system_text.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS COMMAND...: runs COMMAND, keeps stdout/stderr in $work/out and $work/err.
expect() {
  local want=$1
  shift
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want: $(cat "$work/err")"
}
has() { grep -qF -- "$2" "$work/$1" || fail "$1 lacks '$2': $(cat "$work/$1")"; }

# Usage: 2, one line and the hint, as csv2kvn-batch says them.
expect 2 "$kvn"
expect 2 "$kvn" bogus
has err "Try 'kvn --help' for more information."
expect 2 "$kvn" --bogus
[ "$(wc -l <"$work/err")" -eq 2 ] || fail "unknown option: $(cat "$work/err")"
has err "kvn: unknown option '--bogus'"
for command in check show csv diff; do
  for help in --help -h; do
    expect 0 "$kvn" "$command" $help
    has out "usage: kvn $command"
  done
  expect 2 "$kvn" "$command" --bogus "$data/fruit.kvn"
  [ "$(wc -l <"$work/err")" -eq 2 ] || fail "$command --bogus: $(cat "$work/err")"
  has err "kvn $command: unknown option '--bogus'"
  has err "Try 'kvn $command --help' for more information."
done
for help in --help -h; do
  expect 0 "$kvn" $help
  has out "usage: kvn COMMAND"
done
has out "Messages are in Japanese under a Japanese locale"
expect 0 "$kvn" --version
grep -q '^kvn [0-9]' "$work/out" || fail "--version"
expect 2 "$kvn" check
expect 2 "$kvn" show
expect 2 "$kvn" show "$data/fruit.kvn" "$data/fruit.kvn"
expect 2 "$kvn" show --records 5-2 "$data/fruit.kvn"
expect 2 "$kvn" show --records x "$data/fruit.kvn"
has err "kvn show: invalid record range 'x'"
expect 2 "$kvn" show "$data/fruit.kvn" --records
has err "kvn show: option '--records' needs a value"
expect 2 "$kvn" csv --output-encoding=latin1 "$data/fruit.kvn"
expect 2 "$kvn" diff "$data/fruit.kvn"

# check: 0 when every file is sound, 1 otherwise; a message that names the file.
expect 0 "$kvn" check "$data/fruit.kvn"
has out "$data/fruit.kvn: ok"
expect 0 "$kvn" check - <"$data/fruit.kvn"
has out "-: ok"
head -c 900 "$data/fruit.kvn" >"$work/cut.kvn"
: >"$work/empty.kvn"
expect 1 "$kvn" check "$data/fruit.kvn" "$work/cut.kvn" "$work/empty.kvn"
has out "$work/cut.kvn: the file ends at byte 900, inside record 7 (closing): 46 of its 118 bytes"
has out "$work/empty.kvn: the file is empty"
expect 1 "$kvn" check "$work/none.kvn"
has err "kvn: cannot open '$work/none.kvn': file not found (code 2: No such file or directory)"
expect 1 "$kvn" check "$work"
has err "kvn: cannot open '$work': it is a folder (code 5: "
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "more than one line: $(cat "$work/err")"

# check names the header field that no writer makes: a record length that the size and the
# record count contradict, and a field count for an export without lines.
{ printf '\x0a'; tail -c +2 "$data/fruit.kvn"; } >"$work/length.kvn"
: >"$work/no-lines.csv"
"$batch" "$work/no-lines.csv" "$work/no-lines.kvn" || fail "batch no-lines"
{ head -c 4 "$work/no-lines.kvn"; printf '\x03'; tail -c +6 "$work/no-lines.kvn"; } >"$work/fields.kvn"
expect 1 "$kvn" check "$work/length.kvn" "$work/fields.kvn"
has out "$work/length.kvn: header byte 0: the record length 10 does not fit the records, which the file's size and record count make 8 long"
has out "$work/fields.kvn: header byte 4: the field count 3 does not fit the record count 5"

# csv gives back the comma that ended a line where the measuring counted it.
mkdir -p "$work/comma"
printf '1.7,200000000,\r\n' >"$work/comma/c.csv"
"$batch" "$work/comma/c.csv" "$work/comma/c.kvn" || fail "batch comma"
expect 0 "$kvn" csv "$work/comma/c.kvn"
cmp -s "$work/out" "$work/comma/c.csv" || fail "csv lost the final comma: $(cat "$work/out")"

# show: the header's fields and the table; no pager into a pipe.
PAGER=false expect 0 "$kvn" show "$data/fruit.kvn"
has out "record count   7 (7 records after the header)"
has out "#  Name   Qty"
has out "6  apple   12"
expect 1 "$kvn" show "$work/cut.kvn"
has err "kvn: '$work/cut.kvn' ends at byte 900, inside record 7"
expect 1 "$kvn" show "$work/empty.kvn"
has err "is not an export file"

# show of a damaged export: the table as far as it reads, then the fault as check names it,
# exit 1; a range beyond the records is said.
for damage in "2:\x05" "$((146 + 3 * 118 + 40)):\x01"; do
  cp "$data/fruit.kvn" "$work/damaged.kvn"
  printf "${damage#*:}" | dd of="$work/damaged.kvn" bs=1 seek="${damage%%:*}" conv=notrunc status=none
  "$kvn" check "$work/damaged.kvn" >"$work/check.out"
  PAGER=false expect 1 "$kvn" show "$work/damaged.kvn"
  has out "#  Name   Qty"
  has err "kvn: '$work/damaged.kvn' is damaged: $(sed "s|^$work/damaged.kvn: ||" "$work/check.out")"
done
PAGER=false expect 1 "$kvn" show --records=100 "$data/fruit.kvn"
has err "has no record in the range asked for: its records are 1 to 7"
PAGER=false expect 0 "$kvn" show --records=6-100 "$data/fruit.kvn"
has out "6  apple   12"
has err "ends before the range asked for does: its last record is 7"
PAGER=false expect 0 "$kvn" show --records=6- "$data/fruit.kvn"
[ -s "$work/err" ] && fail "an open range said: $(cat "$work/err")"

# csv: back to the CSV, by path and from standard input.
expect 0 "$kvn" csv "$data/fruit.kvn"
cmp -s "$work/out" "$data/fruit.csv" || fail "csv differs from fruit.csv"
expect 0 "$kvn" csv - <"$data/fruit.kvn"
cmp -s "$work/out" "$data/fruit.csv" || fail "csv from stdin differs"

# Through csv2kvn-batch and back, with code page 932 text (名前,数 / りんご,12).
mkdir "$work/one" "$work/two"
printf '\x96\xbc\x91\x4f,\x90\x94\r\n\x82\xe8\x82\xf1\x82\xb2,12\r\n"1,5",x\r\n' >"$work/one/jp.csv"
"$batch" "$work/one/jp.csv" "$work/one/jp.kvn" || fail "batch"
expect 0 "$kvn" check "$work/one/jp.kvn"
expect 0 "$kvn" csv "$work/one/jp.kvn"
cp "$work/out" "$work/two/jp.csv"
"$batch" "$work/two/jp.csv" "$work/two/jp.kvn" || fail "batch again"
cmp -s "$work/one/jp.kvn" "$work/two/jp.kvn" || fail "round trip through csv2kvn-batch differs"
expect 0 "$kvn" csv --output-encoding=utf-8 "$work/one/jp.kvn"
[ "$(cat "$work/out")" = "$(printf '名前,数\r\nりんご,12\r\n"1,5",x\r')" ] || fail "utf-8: $(cat "$work/out")"
expect 0 "$kvn" show "$work/one/jp.kvn"
has out "6  りんご  12"

# A value that cannot come back whole: warned with its record and column, the rest written.
cp "$data/fruit.kvn" "$work/cr.kvn"
printf 'a\rp' | dd of="$work/cr.kvn" bs=1 seek=$((146 + 5 * 118 + 2)) conv=notrunc status=none
expect 0 "$kvn" csv "$work/cr.kvn"
has err "record 6 (line 2), column 1: the value holds a CR"

# diff: 0 identical, 1 different with the cell named, 2 on a file that cannot be read.
expect 0 "$kvn" diff "$data/fruit.kvn" "$data/fruit.kvn"
has out "identical"
expect 1 "$kvn" diff "$data/fruit.kvn" "$work/cr.kvn"
has out 'record 6 (line 2), column 1 "Name" differs:'
has out "$data/fruit.kvn: apple"
expect 1 "$kvn" diff "$data/fruit.kvn" "$work/cut.kvn"
expect 2 "$kvn" diff "$data/fruit.kvn" "$work/none.kvn"
has err "kvn: cannot open '$work/none.kvn'"
# Every difference: the first 10, then how many more; --all for all of them.
{ printf 'Name,Qty\r\n'; for i in $(seq 1 25); do printf 'n%d,%d\r\n' "$i" "$i"; done; } >"$work/m.csv"
sed 's/^\(n[0-9]*\),\([0-9]*\)/\1,\20/' "$work/m.csv" >"$work/n.csv"
mkdir "$work/mn"
"$batch" "$work/m.csv" "$work/mn/m.kvn" && cp "$work/n.csv" "$work/mn/m.csv" &&
  "$batch" "$work/mn/m.csv" "$work/n.kvn" || fail "cannot make the diff fixtures"
expect 1 "$kvn" diff "$work/mn/m.kvn" "$work/n.kvn"
head -1 "$work/out" | grep -qx 'record 6 (line 2), column 2 "Qty" differs:' || fail "first line: $(head -1 "$work/out")"
[ "$(grep -c ' differs:$' "$work/out")" -eq 10 ] || fail "not 10 shown: $(cat "$work/out")"
has out "... and 15 more differences ('kvn diff --all' shows every one)"
expect 1 "$kvn" diff --all "$work/mn/m.kvn" "$work/n.kvn"
[ "$(grep -c ' differs:$' "$work/out")" -eq 25 ] || fail "--all: $(cat "$work/out")"
grep -q "more differences" "$work/out" && fail "--all told of more"

# Under a Japanese locale: the messages in Japanese, the words that scripts read as they are.
ja="env LC_ALL=ja_JP.UTF-8"
expect 2 $ja "$kvn" check --bogus
has err "kvn check: 不明なオプション '--bogus'"
has err "詳しくは 'kvn check --help' を実行してください。"
expect 1 $ja "$kvn" check "$data/fruit.kvn" "$work/cut.kvn" "$work/none.kvn"
has out "$data/fruit.kvn: ok"
has out "$work/cut.kvn: ファイルがバイト位置 900 でレコード 7 (終端) の途中で終わっています: 46 / 118 バイト"
has err "kvn: '$work/none.kvn' を開けません: ファイルが見つかりません (コード 2: $(system_text ja_JP.UTF-8 2))"
expect 0 $ja "$kvn" diff "$data/fruit.kvn" "$data/fruit.kvn"
has out "identical"
expect 1 $ja "$kvn" diff "$data/fruit.kvn" "$work/cr.kvn"
has out 'レコード 6 (2 行目)、1 列目 "Name" が違います:'
expect 0 $ja "$kvn" csv "$work/cr.kvn"
has err "レコード 6 (2 行目) 1 列目: 値に CSV の行を終える CR があります。そのまま書き出しました"
expect 1 $ja "$kvn" show "$work/cut.kvn"
has out "レコード数     7 (ヘッダーの後に 7 レコード)"
has err "kvn: '$work/cut.kvn' はバイト位置 900 でレコード 7 の途中で終わっています"
PAGER=false expect 1 $ja "$kvn" show "$work/damaged.kvn"
has err "kvn: '$work/damaged.kvn' は壊れています: "
expect 1 $ja "$kvn" diff "$work/mn/m.kvn" "$work/n.kvn"
has out "... ほかに 15 件の違いがあります ('kvn diff --all' ですべて表示します)"

[ "$failures" -eq 0 ] && echo "kvn_cli: all passed"
exit "$failures"
