#!/usr/bin/env bash
# Standard output that cannot be written (closed, or a pipe whose reader has gone) fails every
# command of both tools that writes it, with a message; endless standard input is refused at
# its first long line without being read to its end; kvn show refuses widths beyond the record
# length as kvn check does.
#   standard_streams_test.sh KVN BATCH DATA
export LC_ALL=C.UTF-8  # English messages
set -u
kvn=$1
batch=$2
data=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# without_reader COMMAND...: runs the command with standard output a pipe whose read end is
# closed already and SIGPIPE ignored, so that every write fails with EPIPE.
without_reader() {
  perl -e 'pipe(my $r, my $w) or die; close $r; $SIG{PIPE} = "IGNORE";
    open(STDOUT, ">&", $w) or die; close $w; exec @ARGV or die' "$@"
}

# Each command that writes standard output, with the status it ends with when it is lost.
fruit=$data/fruit.kvn
commands=(
  "1|$kvn check $fruit"
  "1|$kvn show $fruit"
  "1|$kvn csv $fruit"
  "2|$kvn diff $fruit $fruit"
  "1|$kvn --help"
  "1|$kvn check --help"
  "1|$kvn --version"
  "1|$batch --help"
  "1|$batch --version"
  "1|$batch $data/fruit.csv -"
)
for entry in "${commands[@]}"; do
  want=${entry%%|*}
  read -r -a command <<<"${entry#*|}"
  for how in closed pipe; do
    if [ "$how" = closed ]; then
      "${command[@]}" >&- 2>"$work/err"
    else
      without_reader "${command[@]}" 2>"$work/err"
    fi
    status=$?
    [ "$status" -eq "$want" ] || fail "${command[*]} with stdout $how: status $status, not $want"
    grep -q "cannot write '-'" "$work/err" || fail "${command[*]} with stdout $how said: $(cat "$work/err")"
  done
done
# A command that writes nothing to a closed standard output loses nothing.
"$kvn" check "$work/missing.kvn" >&- 2>"$work/err"
[ "$?" -eq 1 ] && ! grep -q "cannot write" "$work/err" || fail "nothing written: $(cat "$work/err")"
"$batch" "$data/fruit.csv" "$work/out.kvn" >&- || fail "a named export with stdout closed: $?"
cmp -s "$work/out.kvn" "$fruit" || fail "a named export with stdout closed differs"

# Endless zero bytes on standard input: refused at line 1, after reading little of it. The
# source counts what it could write before the reader went (at most 1 GiB, should it not go).
endless() {
  perl -e '$SIG{PIPE} = "IGNORE"; my $zeros = "\0" x 65536; my $sent = 0;
    while ($sent < 1 << 30) { my $n = syswrite(STDOUT, $zeros); last unless defined $n; $sent += $n }
    open(my $f, ">", $ARGV[0]) or die; print $f $sent' "$work/sent"
}
endless | "$batch" - "$work/endless.kvn" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "endless standard input: status $status"
grep -qF "'-': line 1 is longer than 13000 bytes" "$work/err" ||
  fail "endless standard input said: $(cat "$work/err")"
[ "$(cat "$work/sent")" -lt $((16 << 20)) ] ||
  fail "endless standard input: $(cat "$work/sent") bytes read before the refusal"
[ ! -e "$work/endless.kvn" ] || fail "endless standard input wrote an export"

# kvn show of widths that pass the record length (9,9 for a record length of 8): refused.
perl -0777 -pe 's/5,3,/9,9,/' "$fruit" >"$work/wide.kvn"
"$kvn" show "$work/wide.kvn" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "show of widths beyond the record: status $status"
grep -qF "widths add up to 18 bytes, more than the record length of 8" "$work/err" ||
  fail "show of widths beyond the record said: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "show of widths beyond the record showed: $(cat "$work/out")"
"$kvn" check "$work/wide.kvn" >"$work/out" && fail "check finds widths beyond the record sound"

[ "$failures" -eq 0 ] && echo "standard stream tests passed"
exit $((failures > 0))
