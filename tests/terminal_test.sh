#!/usr/bin/env bash
# What the tools do on a terminal (run under script(1), which gives them one) and without one:
# kvn show's pager, kvn csv's encoding, csv2kvn-batch's line about the default export.
#   terminal_test.sh KVN BATCH
set -u
kvn=$1
batch=$2
command -v script >/dev/null || { echo "script(1) is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
unset LESS PAGER
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# on_terminal COMMAND: runs the shell command on a terminal; its screen lands in $work/screen,
# its exit status is the function's.
on_terminal() {
  script -qec "$1" "$work/typescript" >"$work/screen" 2>&1
}
shows() { grep -qF -- "$1" "$work/screen" || fail "the screen lacks '$1': $(cat "$work/screen")"; }

# An export with a Japanese value and a table wider than any screen.
printf 'Name,A,B,C\r\n\x82\xe8\x82\xf1\x82\xb2,%0100d,%0100d,%0100d\r\n' 1 2 3 >"$work/wide.csv"
"$batch" "$work/wide.csv" "$work/wide.kvn" || fail "cannot make the fixture"

# A pager whose program is not found: said, and the table shown without it.
PAGER=nosuchpager on_terminal "'$kvn' show '$work/wide.kvn'" || fail "a missing pager: status $?"
shows "kvn: cannot start the pager 'nosuchpager': not found; the table follows without it"
shows "りんご"
# A pager that fails: a message and status 1.
on_terminal "PAGER=false '$kvn' show '$work/wide.kvn'"
status=$?
[ "$status" -eq 1 ] || fail "a failing pager: status $status"
shows "kvn: the pager 'false' failed (exit status 1)"
# The default pager is less, told to cut wide lines unless LESS says otherwise.
mkdir "$work/bin"
printf '#!/bin/sh\necho "LESS=$LESS" >"%s/less.env"\ncat >/dev/null\n' "$work" >"$work/bin/less"
chmod +x "$work/bin/less"
on_terminal "PATH='$work/bin':\$PATH '$kvn' show '$work/wide.kvn'" || fail "less: status $?"
grep -qx "LESS=FRSX" "$work/less.env" || fail "LESS: $(cat "$work/less.env")"
on_terminal "LESS=M PATH='$work/bin':\$PATH '$kvn' show '$work/wide.kvn'" || fail "LESS=M: $?"
grep -qx "LESS=M" "$work/less.env" || fail "LESS set by the user: $(cat "$work/less.env")"
# Into a pipe: no pager at all.
PAGER=false "$kvn" show "$work/wide.kvn" >"$work/out" || fail "show into a pipe: status $?"

# kvn csv: text the terminal shows; redirected, the export's own code page 932 bytes.
on_terminal "'$kvn' csv '$work/wide.kvn'" || fail "csv on a terminal: status $?"
shows "りんご,"
# Each record on a line of its own; a control byte inside a value shown as ".".
printf 'Name,Qty\r\napple,12\r\npe\x1bar,7\r\n' >"$work/lines.csv"
"$batch" "$work/lines.csv" "$work/lines.kvn" || fail "cannot make the lines fixture"
on_terminal "'$kvn' csv '$work/lines.kvn'" || fail "csv lines on a terminal: status $?"
tr -d '\r' <"$work/screen" >"$work/screen.lines"
printf 'Name,Qty\napple,12\npe.ar,7\n' | cmp -s - "$work/screen.lines" ||
  fail "csv on a terminal is not one record a line: $(od -c "$work/screen" | head -5)"
"$kvn" csv "$work/wide.kvn" >"$work/out.csv" || fail "csv into a file: status $?"
LC_ALL=C grep -q $'^\x82\xe8\x82\xf1\x82\xb2,' "$work/out.csv" ||
  fail "csv into a file is not code page 932: $(od -c "$work/out.csv" | head -3)"
on_terminal "'$kvn' csv --output-encoding=cp932 '$work/wide.kvn'" || fail "csv cp932: status $?"
grep -qF "りんご" "$work/screen" && fail "--output-encoding=cp932 on a terminal was converted"

# csv2kvn-batch: on a terminal, one line says where the default export went; quiet otherwise,
# and quiet when the user named the export.
mkdir "$work/prog" "$work/prog/kelvane"
cp "$batch" "$work/prog/csv2kvn-batch"
on_terminal "'$work/prog/csv2kvn-batch' '$work/wide.csv'" || fail "default export: status $?"
shows "csv2kvn-batch: wrote $work/prog/kelvane/temp.kvn"
"$work/prog/csv2kvn-batch" "$work/wide.csv" 2>"$work/err" || fail "default export in a pipe"
[ -s "$work/err" ] && fail "default export without a terminal said: $(cat "$work/err")"
on_terminal "'$work/prog/csv2kvn-batch' '$work/wide.csv' '$work/named.kvn'" || fail "named"
[ -s "$work/screen" ] && fail "a named export said: $(cat "$work/screen")"

[ "$failures" -eq 0 ] && echo "terminal tests passed"
exit $((failures > 0))
