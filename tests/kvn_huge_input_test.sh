#!/usr/bin/env bash
# kvn over a terabyte that costs no disk: every command refuses a file larger than its header
# allows before it reads the records, in bounded memory.
set -u
kvn=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A file of zeros, whose header announces no record, and a sound export's header and first
# records followed by zeros.
truncate -s 1T "$work/zeros.kvn" || { echo "SKIP: no sparse files here"; exit 77; }
head -c 500 "$data/fruit.kvn" >"$work/grown.kvn"
truncate -s 1T "$work/grown.kvn"

# run STATUS TEXT COMMAND...: COMMAND under a bound on memory that no pass over the file fits
# in, exiting STATUS with TEXT on stdout or stderr.
run() {
  local want=$1 text=$2
  shift 2
  (ulimit -v 262144 && "$@") >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want: $(cat "$work/err")"
  grep -qF -- "$text" "$work/out" "$work/err" || fail "$* does not say '$text': $(cat "$work/out" "$work/err")"
}

refused="its size does not fit its header"
for file in zeros grown; do
  f="$work/$file.kvn"
  run 1 "$f: " "$kvn" check "$f"
  run 1 "$refused" "$kvn" show "$f"
  run 1 "$refused" "$kvn" csv "$f"
  run 2 "$refused" "$kvn" diff "$f" "$f"
  run 2 "$refused" "$kvn" diff "$data/fruit.kvn" "$f"
done
# Standard input has no size to judge: the records the header announces are read, no more.
for file in zeros grown; do
  f="$work/$file.kvn"
  run 1 "-: " "$kvn" check - <"$f"
  run 1 "'-' is damaged" "$kvn" show - <"$f"
  run 1 "'-' is damaged" "$kvn" csv - <"$f"
  run 1 "ends" "$kvn" diff - "$data/fruit.kvn" <"$f"
done

# check names the first fault within what the header announces; the others say where the
# header says the file ends.
run 1 "header byte 2: expected 0x04, found 0x00" "$kvn" check "$work/zeros.kvn"
run 1 "record 4 (heading) at byte 500" "$kvn" check "$work/grown.kvn"
run 1 "the file should end at byte 972" "$kvn" csv "$work/grown.kvn"
run 1 "the file should end at byte 146" "$kvn" show "$work/zeros.kvn"

[ "$failures" -eq 0 ] || exit 1
echo "kvn huge input: all passed"
