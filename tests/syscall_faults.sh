#!/usr/bin/env bash
# Failing system calls of a real run of csv2kvn-batch, one at a time, with strace's injection.
# The calls come from a trace of a real conversion: every file system call that the program
# makes once started (the dynamic loader's are left out), and each occurrence of it up to a
# bound, fails with each of ENOSPC, EIO, EDQUOT, EPIPE and, where the call can return it,
# EINTR. Each run must then hold:
#   - exit 0: the export is the new one, byte for byte; nothing on standard error, or one
#     warning line (a failure after the move);
#   - exit 1: one line on standard error (none where the failed call was the message's own
#     write), and the export is the earlier one byte for byte (on
#     the in-place path, where the export itself is written, once it was cut it is whatever the
#     run wrote: that path has no earlier export to keep);
#   - no other status (no signal, no abort);
#   - nothing left beside the export in its folder;
#   - EINTR is never a failure: exit 0, the new export, nothing on standard error.
# The same sweep on an export of over a megabyte (several writes), with
# standard input as the source, with standard output as the export (which has no earlier
# export to keep: a failed run's output is whatever it wrote), and on the in-place path (a
# folder where no new file can be made; run as an unprivileged user when this script runs as
# root).
#   syscall_faults.sh BATCH [BOUND]   (77: skipped, where strace cannot inject)
set -uo pipefail
batch="$(realpath "$1")"
bound="${2:-4}"
root="$(mktemp -d /tmp/csv2kvn-syscall-faults-XXXXXX)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$root"' EXIT
ulimit -c 0
# LeakSanitizer cannot run under a tracer (an ASan build of the program, under strace).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
grep -q __asan_init "$1" 2>/dev/null && export KVN_SANITIZED=1

if ! command -v strace >/dev/null; then
  echo "strace is not installed: skipped"
  exit 77
fi
if ! strace -qq -o "$root/probe.trace" -e trace=getpid -e inject=getpid:retval=1 true 2>/dev/null; then
  echo "strace cannot trace or inject here (no ptrace): skipped"
  exit 77
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The calls that can return EINTR; an EINTR injected into another call would fail where the
# kernel never does.
interruptible=" openat open read pread64 write pwrite64 fsync fdatasync flock close rename
  renameat renameat2 unlink unlinkat ftruncate poll "

mkdir -p "$root/source" "$root/reference"
printf 'Name,Qty,Note\r\napple,12,red\r\nbanana,7,\r\n' >"$root/source/fruit.csv"
# Over a megabyte of export: written in several writes.
fields="$(printf 'abcdefghijk,%.0s' {1..19})abcdefghijk"
yes "$fields" | head -n 6000 | sed 's/$/\r/' >"$root/source/large.csv"
printf '\000\000\004\000earlier export\377\r\n' >"$root/earlier.kvn"  # begins as an export
"$batch" "$root/source/fruit.csv" "$root/reference/new.kvn" || { echo "the plain run failed"; exit 1; }
"$batch" "$root/source/large.csv" "$root/reference/large.kvn" || { echo "the plain run failed"; exit 1; }
# Standard input's export has an empty stem: its own reference.
"$batch" - "$root/reference/stdin.kvn" <"$root/source/fruit.csv" || { echo "stdin run failed"; exit 1; }

# The three ways a run is made; each sets up $root/work afresh (the earlier export in place),
# and `run` makes the conversion with strace's arguments "$@" before the program.
as_user=()
setup_file() {
  rm -rf "$root/work" && mkdir "$root/work" && cp "$root/earlier.kvn" "$root/work/out.kvn"
}
run_file() { (cd "$root/work" && strace "$@" "$batch" ../source/fruit.csv out.kvn); }
setup_large() { setup_file; }
run_large() { (cd "$root/work" && strace "$@" "$batch" ../source/large.csv out.kvn); }
setup_stdin() { setup_file; }
run_stdin() { (cd "$root/work" && strace "$@" "$batch" - out.kvn <../source/fruit.csv); }
setup_stdout() { setup_file; }
run_stdout() { (cd "$root/work" && strace "$@" "$batch" ../source/fruit.csv - >out.kvn); }
setup_in_place() {
  setup_file
  chmod 0666 "$root/work/out.kvn"
  chmod 0555 "$root/work"
}
run_in_place() { (cd "$root/work" && strace "${as_user[@]}" "$@" "$batch" ../source/fruit.csv out.kvn); }
if [ "$(id -u)" -eq 0 ]; then
  # Root may make files in any folder: the in-place run is made as nobody.
  chmod 0755 "$root" "$root/source"
  chmod 0644 "$root/source/"*
  as_user=(-u nobody)
fi

# The file system calls a run makes once started, with the occurrences to fail: for the main
# thread those after the ones the loader made, for other threads every one (but those whose
# number the loader's calls would take). Lines of "CALL N".
occurrences() {
  local mode="$1"
  "setup_$mode"
  "run_$mode" -f -qq -o "$root/real.trace" -e trace=%file,%desc >/dev/null 2>"$root/real.stderr"
  chmod -R u+w "$root/work" 2>/dev/null
  awk -v bound="$bound" '
    {
      pid = $1
      if (main == "") main = pid
      call = $2; sub(/\(.*/, "", call)
      if (call == "" || call ~ /^[+<-]/ || call == "execve" || call == "exit_group") next
      # The program starts where a call first names a relative path (it runs in its folder)
      # or reads standard input; before that, the loader and the C library.
      if (!started && pid == main && ($0 ~ /\((AT_FDCWD, )?"[^\/]/ || $0 ~ /^[0-9]+ read\(0,/)) started = 1
      if (pid == main && !started) { before[call]++; next }
      seen[pid, call]++
      n = seen[pid, call] + (pid == main ? before[call] : 0)
      # Memory, not files: a mapping of no file counts, but is not failed; nor does a pipe
      # (the program makes none: a sanitizer'"'"'s runtime tests memory through one of its own).
      if ($0 ~ /MAP_ANONYMOUS/) next
      # Under a sanitizer its own allocator maps memory in numbers that differ from run to run,
      # so the Nth mapping of a run may be the allocator'"'"'s: mappings are not failed there.
      if (call == "mmap" && ENVIRON["KVN_SANITIZED"] == "1") next
      if (call ~ /^pipe/) {
        fds = $0; sub(/^[^[]*\[/, "", fds); sub(/\].*/, "", fds)
        split(fds, pair, ", "); pipe_fd[pid, pair[1]] = 1; pipe_fd[pid, pair[2]] = 1
        next
      }
      fd = $0; sub(/^[0-9]+ +[a-z0-9_]+\(/, "", fd); sub(/[^0-9].*/, "", fd)
      if (fd != "" && ((pid, fd) in pipe_fd)) {
        if (call == "close") delete pipe_fd[pid, fd]
        # The same number in another thread would fail this call too: not tried.
        on_pipe[call, n] = 1
        next
      }
      if (pid != main && n <= before[call]) next
      if (++kept[pid, call] > bound) next
      listed[call, n] = 1
    }
    END {
      for (key in listed) {
        if (key in on_pipe) continue
        split(key, part, SUBSEP)
        print part[1], part[2]
      }
    }' "$root/real.trace" | sort -u
}

# One run with CALL's Nth occurrence failing with ERR, checked.
check_run() {
  local mode="$1" call="$2" n="$3" err="$4" reference="$5"
  "setup_$mode"
  local status=0
  "run_$mode" -f -qq -o "$root/strace.out" -e trace="$call" \
    -e inject="$call:error=$err:when=$n" >/dev/null 2>"$root/stderr" || status=$?
  chmod u+w "$root/work" 2>/dev/null
  local what="$mode: $call #$n $err"
  local lines
  lines="$(wc -l <"$root/stderr")"
  # strace counts each thread's calls apart: the Nth write of one thread is also another's
  # Nth, which may be the message itself.
  local told=1
  # (A call that another thread's call interrupts in the trace ends on a "resumed" line.)
  awk '/ write\(2, / { if (/INJECTED/) hit = 1; else if (/unfinished/) held[$1] = 1 }
       /<\.\.\. write resumed>/ { if (held[$1] && /INJECTED/) hit = 1; delete held[$1] }
       END { exit !hit }' "$root/strace.out" && told=0
  local left
  left="$(ls -A "$root/work" | tr '\n' ' ')"
  [ "$left" = "out.kvn " ] || fail "$what: left beside the export: $left"
  case "$status" in
    0)
      cmp -s "$reference" "$root/work/out.kvn" || fail "$what: exit 0 but not the new export"
      if [ "$lines" -gt 1 ] || { [ "$lines" -eq 1 ] && ! grep -q 'warning' "$root/stderr"; }; then
        fail "$what: exit 0 with: $(cat "$root/stderr")"
      fi
      ;;
    1)
      [ "$lines" -eq "$told" ] || fail "$what: $lines lines of message: $(cat "$root/stderr")"
      if [ "$mode" != in_place ] && [ "$mode" != stdout ] &&
        ! cmp -s "$root/earlier.kvn" "$root/work/out.kvn"; then
        fail "$what: exit 1 but the earlier export changed ($(cat "$root/stderr"))"
      fi
      ;;
    *) fail "$what: exit status $status: $(cat "$root/stderr")" ;;
  esac
  if [ "$err" = EINTR ] && { [ "$status" -ne 0 ] || [ "$lines" -ne 0 ]; }; then
    fail "$what: an interrupted call was a failure: $(cat "$root/stderr")"
  fi
}

runs=0
for mode in ${SWEEP_MODES:-file large stdin stdout in_place}; do
  reference="$root/reference/new.kvn"
  [ "$mode" = stdin ] && reference="$root/reference/stdin.kvn"
  [ "$mode" = large ] && reference="$root/reference/large.kvn"
  mapfile -t found < <(occurrences "$mode")
  if [ "${#found[@]}" -eq 0 ]; then
    fail "$mode: the trace of a real run found no calls"
    continue
  fi
  calls="$(printf '%s\n' "${found[@]}" | cut -d' ' -f1 | sort -u | tr '\n' ' ')"
  mode_runs=0
  for entry in "${found[@]}"; do
    read -r call n <<<"$entry"
    for err in ENOSPC EIO EDQUOT EPIPE EINTR; do
      [ "$err" = EINTR ] && [[ "$interruptible" != *" $call "* ]] && continue
      check_run "$mode" "$call" "$n" "$err" "$reference"
      mode_runs=$((mode_runs + 1))
    done
  done
  echo "$mode: $mode_runs runs over ${#found[@]} occurrences of: $calls"
  runs=$((runs + mode_runs))
done

echo "$runs runs, $failures failures"
[ "$failures" -eq 0 ]
