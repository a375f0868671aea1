#!/usr/bin/env bash
# csv2kvn-batch end to end: conversions, failures and usage, as a script would see them; with
# KVN, each export written is checked by kvn check, and a differing one explained by kvn diff.
# usage: batch_cli_test.sh BATCH DATA [KVN]
set -u
batch=$1
data=$2
kvn=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
source "$(dirname "${BASH_SOURCE[0]}")/system_text.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
source "$(dirname "$0")/export_checks.sh"

# expect STATUS COMMAND...: runs COMMAND, keeps stdout/stderr in $work/out and $work/err.
expect() {
  local want=$1
  shift
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want: $(cat "$work/err")"
}

# The default export file is kelvane/temp.kvn beside the program.
mkdir -p "$work/app/kelvane"
cp "$batch" "$work/app/"
expect 0 "$work/app/csv2kvn-batch" "$data/fruit.csv"
same_export "$data/fruit.kvn" "$work/app/kelvane/temp.kvn"
check_export "$work/app/kelvane/temp.kvn"

expect 0 "$batch" "$data/fruit.csv" "$work/out.kvn"
same_export "$data/fruit.kvn" "$work/out.kvn"

# has FILE TEXT: FILE holds TEXT (fixed string).
has() { grep -qF -- "$2" "$1"; }

# Failures: what failed, the path, the reason, the code once and the system's text; exit 1; the
# earlier export untouched. English by default, Japanese under a Japanese locale.
printf 'earlier' >"$work/app/kelvane/temp.kvn"
expect 1 "$work/app/csv2kvn-batch" "$work/none.csv"
has "$work/err" "csv2kvn-batch: cannot open '$work/none.csv': file not found (code 2: No such file or directory)" ||
  fail "missing file: $(cat "$work/err")"
[ "$(cat "$work/app/kelvane/temp.kvn")" = earlier ] || fail "earlier export changed"
expect 1 "$batch" "$work/nowhere/in.csv" "$work/out.kvn"
has "$work/err" "cannot open '$work/nowhere/in.csv': path not found (code 3: No such file or directory)" ||
  fail "missing source folder: $(cat "$work/err")"
expect 1 "$batch" "$data/fruit.csv" "$work/no-such-folder/temp.kvn"
has "$work/err" "cannot create '$work/no-such-folder/temp.kvn': path not found (code 3: No such file or directory)" ||
  fail "missing export folder: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "more than one line: $(cat "$work/err")"
expect 1 env LC_ALL=ja_JP.UTF-8 "$batch" "$work/nowhere/in.csv" "$work/out.kvn"
has "$work/err" "'$work/nowhere/in.csv' を開けません: 不正なファイル名です (コード 3: $(system_text ja_JP.UTF-8 2))" ||
  fail "missing source folder, Japanese: $(cat "$work/err")"
expect 1 env LC_ALL=ja_JP.UTF-8 "$batch" "$data/fruit.csv" "$work/no-such-folder/temp.kvn"
has "$work/err" "'$work/no-such-folder/temp.kvn' を作成できません: 不正なファイル名です (コード 3: $(system_text ja_JP.UTF-8 2))" ||
  fail "missing export folder, Japanese: $(cat "$work/err")"

printf 'a,%0128d\r\n' 0 >"$work/wide.csv"
expect 1 "$work/app/csv2kvn-batch" "$work/wide.csv"
has "$work/err" 'line 1, column 2: a value of 128 bytes, more than 127' || fail "wide field: $(cat "$work/err")"
expect 1 env LC_ALL=ja_JP.UTF-8 "$work/app/csv2kvn-batch" "$work/wide.csv"
has "$work/err" '1 行目 2 列目の値の長さ 128 バイトが上限の 127 バイトを超えています' ||
  fail "wide field, Japanese: $(cat "$work/err")"
[ "$(cat "$work/app/kelvane/temp.kvn")" = earlier ] || fail "earlier export changed"
[ "$(ls -A "$work/app/kelvane")" = temp.kvn ] || fail "left behind: $(ls -A "$work/app/kelvane")"

# Usage: one line and a pointer to --help; exit 2.
for args in "" "a b c" "--bogus x.csv" "-x x.csv" "--line-ends=lf x.csv" "--input-encoding=latin1 x.csv"; do
  # shellcheck disable=SC2086
  expect 2 "$batch" $args
  [ "$(wc -l <"$work/err")" -eq 2 ] && has "$work/err" "Try 'csv2kvn-batch --help'" ||
    fail "usage '$args': $(cat "$work/err")"
done
expect 2 "$batch" "" "$work/out.kvn"
has "$work/err" "an operand is empty" || fail "empty source: $(cat "$work/err")"
expect 2 "$batch" "$data/fruit.csv" ""
[ ! -e "$work/.tmp" ] && [ -z "$(ls -A "$work" | grep -v -e app -e out -e err -e none -e wide)" ] ||
  fail "an empty export wrote something: $(ls -A "$work")"
for help in --help -h; do
  expect 0 "$batch" $help
  grep -q '^usage: csv2kvn-batch' "$work/out" || fail "$help"
done
expect 0 "$batch" --version
grep -q '^csv2kvn-batch [0-9]' "$work/out" || fail "--version"

# Standard input and output, the title's stem, the summary.
expect 0 "$batch" - "$work/stdin.kvn" <"$data/fruit.csv"
expect 0 "$batch" --stem=fruit - "$work/stdin.kvn" <"$data/fruit.csv"
same_export "$data/fruit.kvn" "$work/stdin.kvn"
"$batch" "$data/fruit.csv" - >"$work/stdout.kvn" 2>"$work/err" || fail "standard output: $(cat "$work/err")"
same_export "$data/fruit.kvn" "$work/stdout.kvn"
expect 0 "$batch" -v "$data/fruit.csv" "$work/v.kvn"
has "$work/err" "2 lines, 2 columns, record length 8, 972 bytes written to $work/v.kvn" ||
  fail "summary: $(cat "$work/err")"
expect 0 "$batch" "$data/fruit.csv" "$work/quiet.kvn"
[ ! -s "$work/err" ] || fail "not silent: $(cat "$work/err")"

# Input that is probably not what the user meant: converted byte for byte, with a warning.
printf 'Name,Qty\napple,12\n' >"$work/lf.csv"
expect 0 "$batch" "$work/lf.csv" "$work/lf.kvn"
has "$work/err" "warning: lines end only at CR LF or a lone CR" || fail "LF warning: $(cat "$work/err")"
expect 0 "$batch" --line-ends=any "$work/lf.csv" "$work/lf-any.kvn"
cmp -s <(tail -c +265 "$work/lf-any.kvn") <(tail -c +265 "$data/fruit.kvn") ||
  fail "--line-ends=any differs from the CR LF file"
# An empty line between LFs stays; and a one-line file with a CR is not told it has none.
mkdir -p "$work/lflf" "$work/crlf"
printf 'a\n\nb\n' >"$work/lflf/e.csv"
printf 'a\r\n\r\nb\r\n' >"$work/crlf/e.csv"
expect 0 "$batch" --line-ends=any "$work/lflf/e.csv" "$work/lflf/e.kvn"
expect 0 "$batch" "$work/crlf/e.csv" "$work/crlf/e.kvn"
cmp -s "$work/lflf/e.kvn" "$work/crlf/e.kvn" || fail "--line-ends=any lost the empty line"
printf 'a,x\ny\r\n' >"$work/lf-cr.csv"
expect 0 "$batch" "$work/lf-cr.csv" "$work/lf-cr.kvn"
[ ! -s "$work/err" ] || fail "a file with a CR warned: $(cat "$work/err")"
printf '\xc2\xa5\r\n' >"$work/yen.csv"
expect 1 "$batch" --input-encoding=utf-8 "$work/yen.csv" "$work/yen.kvn"
has "$work/err" "line 1, character 1: U+00A5 has no code page 932 form" || fail "yen: $(cat "$work/err")"
printf '\xef\xbb\xbf2023,x\r\n' >"$work/bom.csv"
expect 0 "$batch" "$work/bom.csv" "$work/bom.kvn"
has "$work/err" "warning: the file starts with a UTF-8 byte order mark" || fail "BOM: $(cat "$work/err")"
printf '品名,数量\r\nりんご,12\r\n' >"$work/utf8.csv"
expect 0 "$batch" "$work/utf8.csv" "$work/utf8.kvn"
has "$work/err" "warning: the file looks like UTF-8" || fail "UTF-8: $(cat "$work/err")"
expect 0 "$batch" "$data/fruit.csv" "$work/plain.kvn"
[ ! -s "$work/err" ] || fail "a plain file warned: $(cat "$work/err")"

# --input-encoding=utf-8: the variants that other platforms write map to code page 932's one form.
printf '\xef\xbb\xbf\xe3\x80\x9c,\xef\xbd\x9e,\xe2\x88\x92,\xef\xbc\x8d,\xe2\x80\x96,\xe2\x88\xa5,\xc2\xa2,\xef\xbf\xa0,\xc2\xa3,\xef\xbf\xa1,\xc2\xac,\xef\xbf\xa2,\xe2\x80\x94,\xe2\x80\x95,\xe5\x93\x81\r\n' >"$work/variants.csv"
expect 0 "$batch" --input-encoding=utf-8 "$work/variants.csv" "$work/variants.kvn"
# Fifteen values of 2 bytes: the heading record's body starts 2 bytes into the fourth record.
body=$(od -An -tx1 -j $((146 + 3 * 140 + 2)) -N 30 "$work/variants.kvn" | tr -d ' \n')
[ "$body" = 81608160817c817c81618161819181918192819281ca81ca815c815c9569 ] ||
  fail "variants: $body"
printf 'a,b\r\nc,\xea\xb0\x80\r\n' >"$work/hangul.csv"
printf 'earlier' >"$work/hangul.kvn"
expect 1 "$batch" --force --input-encoding=utf-8 "$work/hangul.csv" "$work/hangul.kvn"
has "$work/err" "line 2, character 3: U+AC00 has no code page 932 form; nothing was written" ||
  fail "unmappable: $(cat "$work/err")"
[ "$(cat "$work/hangul.kvn")" = earlier ] || fail "unmappable: the export changed"
printf 'a\xff\r\n' >"$work/bad-utf8.csv"
expect 1 "$batch" --input-encoding=utf-8 "$work/bad-utf8.csv" "$work/bad.kvn"
has "$work/err" "line 1, character 2: the byte 0xFF is not UTF-8" || fail "not UTF-8: $(cat "$work/err")"

# A UTF-8 file name goes into the title in code page 932: 売上 is 0x94 0x84 0x8F 0xE3.
cp "$data/fruit.csv" "$work/売上.csv"
expect 0 "$batch" "$work/売上.csv" "$work/title.kvn"
title=$(od -An -tx1 -j 148 -N 6 "$work/title.kvn" | tr -d ' \n')
[ "$title" = 5b94848fe35d ] || fail "UTF-8 file name in the title: $title"
# A Shift_JIS file name (the desktop program on Linux cannot reach it) keeps its bytes.
cp "$data/fruit.csv" "$work/$(printf '\x94\x84\x8f\xe3').csv"
expect 0 "$batch" "$work/$(printf '\x94\x84\x8f\xe3').csv" "$work/title-sjis.kvn"
title=$(od -An -tx1 -j 148 -N 6 "$work/title-sjis.kvn" | tr -d ' \n')
[ "$title" = 5b94848fe35d ] || fail "Shift_JIS file name in the title: $title"

# Every export that a conversion above wrote (not those that a failure left holding 'earlier'):
# kvn check finds it sound.
for export in "$work"/*.kvn; do
  cmp -s "$export" <(printf earlier) || check_export "$export"
done

[ "$failures" -eq 0 ] && echo "batch_cli: all passed"
exit "$failures"
