#!/usr/bin/env bash
# csv2kvn-batch end to end: conversions, failures and usage, as a script would see them.
set -u
batch=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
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

# The default export file is kelvane/temp.kvn beside the program.
mkdir -p "$work/app/kelvane"
cp "$batch" "$work/app/"
expect 0 "$work/app/csv2kvn-batch" "$data/fruit.csv"
cmp -s "$work/app/kelvane/temp.kvn" "$data/fruit.kvn" || fail "default export differs"

expect 0 "$batch" "$data/fruit.csv" "$work/out.kvn"
cmp -s "$work/out.kvn" "$data/fruit.kvn" || fail "explicit export differs"

# Failures: message and code on stderr, exit 1, the earlier export untouched.
printf 'earlier' >"$work/app/kelvane/temp.kvn"
expect 1 "$work/app/csv2kvn-batch" "$work/none.csv"
grep -q 'ファイルが見つかりません\. (code 2)' "$work/err" || fail "missing file: $(cat "$work/err")"
[ "$(cat "$work/app/kelvane/temp.kvn")" = earlier ] || fail "earlier export changed"

expect 1 "$batch" "$data/fruit.csv" "$work/no-such-folder/temp.kvn"
grep -q '不正なファイル名です\. (code 3)' "$work/err" || fail "missing folder: $(cat "$work/err")"

printf 'a,%0128d\r\n' 0 >"$work/wide.csv"
expect 1 "$work/app/csv2kvn-batch" "$work/wide.csv"
grep -q '1 行目 2 列目の値の長さ 128 バイトが上限の 127 バイトを超えています\.' "$work/err" ||
  fail "wide field: $(cat "$work/err")"
[ "$(cat "$work/app/kelvane/temp.kvn")" = earlier ] || fail "earlier export changed"
[ "$(ls -A "$work/app/kelvane")" = temp.kvn ] || fail "left behind: $(ls -A "$work/app/kelvane")"

# Usage.
expect 2 "$batch"
expect 2 "$batch" a b c
expect 2 "$batch" --bogus x.csv
expect 0 "$batch" --help
grep -q '^usage: csv2kvn-batch SOURCE.csv \[EXPORT.kvn\]' "$work/out" || fail "--help"
expect 0 "$batch" --version
grep -q '^csv2kvn-batch [0-9]' "$work/out" || fail "--version"

[ "$failures" -eq 0 ] && echo "batch_cli: all passed"
exit "$failures"
