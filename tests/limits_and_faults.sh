#!/usr/bin/env bash
# Limits, signals and single failures that once went untold, end to end through csv2kvn-batch;
# each must end in one line of message, the right exit status and nothing left beside the
# export:
#   - a file-size limit (ulimit -f) below the export: exit 1, "file too large", the earlier
#     export kept; the same with standard input as the source and standard output as the
#     export;
#   - a failed folder sync after the move: exit 0, one warning line, the new export;
#   - a refused mapping of the source and its read failing with EPIPE: exit 1, "cannot read";
#   - a lock that cannot be taken (a failed flock; too few descriptors for the lock): exit 1,
#     "cannot create";
#   - a failed fchmod of the temporary file: exit 1;
#   - a non-blocking standard input with nothing in it yet: waited for, then converted;
#   - the source cut while it is mapped: one line, however many threads take SIGBUS, and the
#     earlier export kept.
# The injected cases need strace; without it they are skipped, the others still run.
#   limits_and_faults.sh BATCH
set -uo pipefail
batch="$(realpath "$1")"
root="$(mktemp -d /tmp/csv2kvn-limits-XXXXXX)"
trap 'rm -rf "$root"' EXIT
ulimit -c 0
# LeakSanitizer cannot run under a tracer (an ASan build of the program, under strace).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

fields="$(printf 'abcdefghijk,%.0s' {1..19})abcdefghijk"
yes "$fields" | head -n 8000 | sed 's/$/\r/' >"$root/mid.csv"  # a 2 MB export
printf '\000\000\004\000earlier export\377\r\n' >"$root/earlier.kvn"  # begins as an export
"$batch" "$root/mid.csv" "$root/new.kvn" || { echo "the plain run failed"; exit 1; }
"$batch" - "$root/new-stdin.kvn" <"$root/mid.csv" || { echo "the plain run failed"; exit 1; }

can_inject=0
command -v strace >/dev/null &&
  strace -qq -o "$root/probe" -e trace=getpid -e inject=getpid:retval=1 true 2>/dev/null &&
  can_inject=1
[ "$can_inject" -eq 1 ] || echo "strace cannot inject here: the injected cases are skipped"

# expect WHAT STATUS PATTERN EXPORT: the last run (status in $status, message in
# $root/stderr) ended with STATUS and one line matching PATTERN (none for an empty one), the export is EXPORT byte
# for byte and nothing else is in the folder.
expect() {
  local what="$1" want="$2" pattern="$3" export="$4"
  [ "$status" -eq "$want" ] || fail "$what: exit status $status, expected $want"
  local lines
  lines="$(wc -l <"$root/stderr")"
  if [ -z "$pattern" ]; then
    [ "$lines" -eq 0 ] || fail "$what: a message: $(cat "$root/stderr")"
  else
    [ "$lines" -eq 1 ] || fail "$what: $lines lines of message: $(cat "$root/stderr")"
    grep -q -- "$pattern" "$root/stderr" || fail "$what: the message is: $(cat "$root/stderr")"
  fi
  cmp -s "$export" "$root/work/out.kvn" || fail "$what: the export is not $(basename "$export")"
  local left
  left="$(ls -A "$root/work" | tr '\n' ' ')"
  [ "$left" = "out.kvn " ] || fail "$what: left in the folder: $left"
  echo "$what: $(cat "$root/stderr")"
}
fresh() { rm -rf "$root/work" && mkdir "$root/work" && cp "$root/earlier.kvn" "$root/work/out.kvn"; }

# A file-size limit: the write past it fails (EFBIG) instead of ending the process.
fresh
status=0
(ulimit -f 100 && "$batch" "$root/mid.csv" "$root/work/out.kvn") 2>"$root/stderr" || status=$?
expect "ulimit -f" 1 "code 223" "$root/earlier.kvn"
fresh
status=0
(ulimit -f 100 && "$batch" - "$root/work/out.kvn" <"$root/mid.csv") 2>"$root/stderr" || status=$?
expect "ulimit -f, standard input" 1 "code 223" "$root/earlier.kvn"
fresh
status=0
(ulimit -f 100 && "$batch" "$root/mid.csv" - >"$root/work/out.kvn") 2>"$root/stderr" || status=$?
[ "$status" -eq 1 ] || fail "ulimit -f, standard output: exit status $status, expected 1"
[ "$(wc -l <"$root/stderr")" -eq 1 ] || fail "ulimit -f, standard output: $(cat "$root/stderr")"
echo "ulimit -f, standard output: $(cat "$root/stderr")"

# Too few descriptors for the lock of the temporary file (the source is closed by then). A
# sanitizer's runtime needs descriptors of its own: not under a sanitizer.
if ! grep -q __asan_init "$batch"; then
  fresh
  status=0
  (
    # Only the standard streams open, whatever the test's parent left open to it.
    for fd in $(ls /proc/$BASHPID/fd); do [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
    ulimit -n 4 && "$batch" "$root/mid.csv" "$root/work/out.kvn"
  ) 2>"$root/stderr" || status=$?
  expect "ulimit -n 4" 1 "cannot create" "$root/earlier.kvn"
fi

# A non-blocking standard input that has nothing yet: the run waits for it.
if command -v python3 >/dev/null; then
  fresh
  status=0
  { sleep 0.3; cat "$root/mid.csv"; } |
    python3 -c '
import fcntl, os, sys
fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execv(sys.argv[1], sys.argv[1:])' "$batch" - "$root/work/out.kvn" 2>"$root/stderr" || status=$?
  [ "$status" -eq 0 ] || fail "non-blocking standard input: exit $status: $(cat "$root/stderr")"
  cmp -s "$root/new-stdin.kvn" "$root/work/out.kvn" || fail "non-blocking standard input: not the new export"
  echo "non-blocking standard input: exit $status"
fi

if [ "$can_inject" -eq 1 ]; then
  # injected WHAT STATUS PATTERN EXPORT STRACE_ARGS...: one run with the failures of STRACE_ARGS.
  injected() {
    local what="$1" want="$2" pattern="$3" export="$4"
    shift 4
    fresh
    status=0
    strace -f -qq -o "$root/strace.out" "$@" "$batch" "$root/mid.csv" "$root/work/out.kvn" \
      2>"$root/stderr" || status=$?
    expect "$what" "$want" "$pattern" "$export"
  }
  injected "folder sync fails after the move" 0 "warning: .* power cut" "$root/new.kvn" \
    -e trace=fsync -e inject=fsync:error=EIO:when=2
  # The opens in the export's folder: the earlier export's probe, the temporary file, the
  # sweep's listing and its look at the temporary file, then the folder's for its sync.
  injected "folder cannot be opened after the move" 0 "warning: .* power cut" "$root/new.kvn" \
    -P "$root/work" -e trace=openat -e inject=openat:error=EIO:when=5
  injected "mapping refused, read fails with EPIPE" 1 "cannot read" "$root/earlier.kvn" \
    -P "$root/mid.csv" -e trace=mmap,read -e inject=mmap:error=ENODEV \
    -e inject=read:error=EPIPE
  injected "mapping refused, read interrupted" 0 "" "$root/new.kvn" \
    -P "$root/mid.csv" -e trace=mmap,read -e inject=mmap:error=ENODEV \
    -e inject=read:error=EINTR:when=1
  injected "flock fails" 1 "cannot create" "$root/earlier.kvn" \
    -e trace=flock -e inject=flock:error=ENOLCK:when=1
  # The temporary file gets its final mode just before the move.
  injected "fchmod fails" 1 "cannot replace" "$root/earlier.kvn" \
    -e trace=fchmod -e inject=fchmod:error=EIO:when=1

fi

# The source cut while it is mapped, at moments over the run's loading and cutting: every
# thread that touches the cut pages takes SIGBUS; one line tells it, nothing is written.
fields="$(printf 'abcdefghijk,%.0s' {1..99})abcdefghijk"
yes "$fields" | head -n 32000 | sed 's/$/\r/' >"$root/big.csv"  # 35 MB
bus_errors=0
for delay in 0.005 0.01 0.015 0.02 0.025 0.03 0.035 0.04 0.05 0.06 0.08 0.1; do
  for attempt in 1 2; do
    fresh
    cp "$root/big.csv" "$root/cut.csv"
    status=0
    # (in a shell of its own, whose note of the signal goes nowhere)
    ("$batch" "$root/cut.csv" "$root/work/out.kvn" 2>"$root/stderr"; exit $?) 2>/dev/null &
    runner=$!
    sleep "$delay"
    truncate -s 1000 "$root/cut.csv"
    wait "$runner" 2>/dev/null || status=$?
    lines="$(wc -l <"$root/stderr")"
    [ "$status" -eq 0 ] && continue  # done before the cut
    [ "$status" -eq $((128 + 7)) ] && bus_errors=$((bus_errors + 1))
    [ "$lines" -eq 1 ] || fail "source cut after ${delay}s: $lines lines: $(cat "$root/stderr")"
    grep -qF "'$root/cut.csv': " "$root/stderr" ||
      fail "source cut after ${delay}s: the file is not named: $(cat "$root/stderr")"
    cmp -s "$root/earlier.kvn" "$root/work/out.kvn" || fail "source cut after ${delay}s: the export changed"
    left="$(ls -A "$root/work" | tr '\n' ' ')"
    [ "$left" = "out.kvn " ] || fail "source cut after ${delay}s: left $left"
  done
done
echo "source cut while mapped: $bus_errors runs ended by SIGBUS, each with one line"

echo "$failures failures"
[ "$failures" -eq 0 ]
