#!/usr/bin/env bash
# Interrupted and killed runs of csv2kvn-batch, and runs at once in one folder, end to end:
#   - SIGINT, SIGTERM, SIGHUP or SIGQUIT while the export is written: the run ends with that
#     signal's status, its temporary file is gone and the earlier export is as it was;
#   - SIGKILL leaves the temporary file; the next run in that folder removes it, and only it;
#   - a run while another one is writing in the same folder keeps the other's file, and both
#     convert.
#   interrupted_runs.sh BATCH
set -uo pipefail
set -m  # background runs of their own, which keep SIGINT and SIGQUIT
batch="$1"
root="$(mktemp -d /tmp/csv2kvn-interrupted-XXXXXX)"
trap 'rm -rf "$root"' EXIT
ulimit -c 0
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A 35 MB CSV (32000 lines of 100 columns of 11 bytes): an export of 39 MB, written for some time.
fields="$(printf 'abcdefghijk,%.0s' {1..99})abcdefghijk"
yes "$fields" | head -n 32000 | sed 's/$/\r/' >"$root/big.csv"
printf 'Name,Qty\r\napple,12\r\n' >"$root/small.csv"
printf '\000\000\004\000earlier export\377\r\n' >"$root/earlier.kvn"  # begins as an export

temp_files() { compgen -G "$1/.~kvn??????.tmp"; }

# start_writing FOLDER: starts a run on big.csv into FOLDER/temp.kvn and returns once its
# temporary file exists (pid in $writer), or fails when the run ended first.
start_writing() {
  "$batch" "$root/big.csv" "$1/temp.kvn" 2>"$root/stderr" &
  writer=$!
  until temp_files "$1" >/dev/null; do
    kill -0 "$writer" 2>/dev/null || { wait "$writer"; return 1; }
  done
}

# Each signal in turn, mid-write. A run that ends before its signal comes is tried again.
for signal in INT TERM HUP QUIT; do
  number="$(kill -l "$signal")"
  folder="$root/$signal"
  mkdir -p "$folder"
  caught=0
  for attempt in 1 2 3 4 5; do
    cp "$root/earlier.kvn" "$folder/temp.kvn"
    start_writing "$folder" || continue
    kill -s "$signal" "$writer"
    got=0
    wait "$writer" || got=$?
    [ "$got" -eq 0 ] && continue  # finished before the signal came
    caught=1
    echo "SIG$signal mid-write: status $got, left: $(ls -A "$folder")"
    [ "$got" -eq $((128 + number)) ] || fail "SIG$signal: status $got, expected $((128 + number))"
    [ "$(ls -A "$folder")" = temp.kvn ] || fail "SIG$signal: left $(ls -A "$folder")"
    cmp -s "$root/earlier.kvn" "$folder/temp.kvn" || fail "SIG$signal: the earlier export changed"
    break
  done
  [ "$caught" -eq 1 ] || fail "SIG$signal: no run was still writing when its signal came"
done

# SIGKILL cannot be caught: the next run removes what it left, and no file of another name.
folder="$root/killed"
mkdir -p "$folder"
others=(notes.tmp temp.kvn.abc123.tmp .~kvnabc12.tmp x.~kvnabc123.tmp)
for name in "${others[@]}"; do printf 'keep' >"$folder/$name"; done
if start_writing "$folder"; then
  kill -s KILL "$writer"
  wait "$writer" 2>/dev/null
  left="$(temp_files "$folder")"
  echo "SIGKILL mid-write: left $(basename "$left") ($(stat -c %s "$left") bytes)"
  "$batch" "$root/small.csv" "$folder/other.kvn" || fail "the run after SIGKILL failed"
  [ -z "$(temp_files "$folder")" ] || fail "SIGKILL: the next run left $(temp_files "$folder")"
  for name in "${others[@]}"; do
    [ "$(cat "$folder/$name" 2>/dev/null)" = keep ] || fail "the sweep took $name"
  done
else
  fail "SIGKILL: the run ended before it could be killed"
fi

# written FOLDER: waits until the temporary file in FOLDER has content, which its run writes
# only once the file is locked; fails when the run ended first.
written() {
  until [ -s "$(temp_files "$1" | head -n 1)" ]; do
    kill -0 "$writer" 2>/dev/null || return 1
  done
}

# Two runs at once: the first is held mid-write (stopped once its file is locked and written
# to) while a second one converts into the same folder; the first then goes on and converts too.
folder="$root/together"
mkdir -p "$folder"
if start_writing "$folder" && written "$folder"; then
  kill -s STOP "$writer"
  held="$(temp_files "$folder")"
  "$batch" "$root/small.csv" "$folder/second.kvn" || fail "two at once: the second run failed"
  [ "$(temp_files "$folder")" = "$held" ] || fail "two at once: the second run took the first's file"
  kill -s CONT "$writer"
  got=0
  wait "$writer" || got=$?
  # wait also returns for the stop (128 + SIGSTOP) that it saw meanwhile
  while [ "$got" -eq $((128 + $(kill -l STOP))) ]; do
    got=0
    wait "$writer" || got=$?
  done
  echo "two runs at once: the second converted while the first was held; the first: status $got"
  [ "$got" -eq 0 ] || fail "two at once: the first run failed: $(cat "$root/stderr")"
  [ "$(stat -c %s "$folder/temp.kvn")" -eq $((146 + 32005 * (1100 + 110))) ] ||
    fail "two at once: the first export's size"
  [ "$(ls -A "$folder" | tr '\n' ' ')" = "second.kvn temp.kvn " ] || fail "two at once: left $(ls -A "$folder")"
else
  fail "two at once: the first run ended before it could be held"
fi

# Eight runs at once into one folder, three times over: every sweep runs while others write.
folder="$root/eight"
mkdir -p "$folder"
head -n 4000 "$root/big.csv" >"$root/mid.csv"
for round in 1 2 3; do
  pids=()
  for k in 1 2 3 4 5 6 7 8; do
    "$batch" "$root/mid.csv" "$folder/out$k.kvn" 2>"$root/stderr$k" &
    pids+=($!)
  done
  for k in 1 2 3 4 5 6 7 8; do
    wait "${pids[$((k - 1))]}" || fail "eight at once, round $round: run $k: $(cat "$root/stderr$k")"
  done
done
[ "$(ls -A "$folder" | wc -l)" -eq 8 ] || fail "eight at once: left $(ls -A "$folder")"
echo "eight runs at once, three rounds: $(ls -A "$folder" | wc -l) exports, nothing else"
wait 2>/dev/null

exit $((failures > 0))
