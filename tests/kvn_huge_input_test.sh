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

# The bound on memory, no pass over the file fits in: on the address space where the program
# starts within it, else (a sanitizer's build reserves more) on what it touches.
limit_kb=262144
if { (ulimit -v "$limit_kb" && "$kvn" --version) >/dev/null 2>&1; } 2>/dev/null; then
  bounded() { (ulimit -v "$limit_kb" && "$@"); }
elif [ -x /usr/bin/time ]; then
  bounded() {
    /usr/bin/time -f %M -o "$work/rss" "$@"
    local status=$?
    [ "$(tail -1 "$work/rss")" -lt "$limit_kb" ] || fail "$* took $(tail -1 "$work/rss") KB"
    return $status
  }
else
  echo "SKIP: no way to bound the memory"
  exit 77
fi

# run STATUS TEXT COMMAND...: COMMAND in bounded memory, exiting STATUS with TEXT on stdout or
# stderr.
run() {
  local want=$1 text=$2
  shift 2
  bounded "$@" >"$work/out" 2>"$work/err"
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
