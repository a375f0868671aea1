#!/usr/bin/env bash
# Power cuts while csv2kvn-batch replaces an export, on a real file system: an ext4 image on a
# loop device, mounted with noauto_da_alloc (so that ext4's own flush of a file renamed over
# another cannot hide a missing sync), shut down without flushing its log or data
# (`xfs_io -x -c shutdown`), unmounted and mounted again. For each cut, with an earlier export
# in place:
#   - the export is byte for byte the earlier one or the new one;
#   - a run that exited 0 before the cut, or that was cut after its folder's sync, left the new
#     one;
#   - a run cut once its move was made exits 0, with one warning line at most: the new export is
#     in place, only its durability is in doubt;
#   - the next conversion in that folder leaves no temporary file behind (it sweeps the cut
#     run's leftover).
# Cuts come right after each call of the write sequence that a trace of a real run finds (the
# temporary file's creation, each write, the data's sync, the move, the folder's sync), with
# the run held there (strace's delay_exit), and at random moments of unheld runs; on a small
# and on a multi-megabyte export. Each held point is cut twice: as it is, which catches a sync
# the run leaves out, and after a sync of the whole file system (syncfs, `sync -f`), so that
# every step the run made so far is on the disk: a step that harms the earlier export (a
# truncating open of it, say) cannot hide in the file system's cache or its journal's window.
#   power_cut.sh BATCH [RANDOM_CUTS]   (root only; 77: skipped)
set -uo pipefail
batch="$(realpath "$1")"
random_cuts="${2:-30}"

if [ "$(id -u)" -ne 0 ]; then
  echo "power cuts need root (a loop device and a mount): skipped"
  exit 77
fi
for tool in mkfs.ext4 losetup xfs_io strace; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

root="$(mktemp -d /tmp/csv2kvn-power-cut-XXXXXX)"
mnt="$root/mnt"
loop=""
cleanup() {
  mountpoint -q "$mnt" && umount "$mnt"
  [ -n "$loop" ] && losetup -d "$loop"
  rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
ulimit -c 0
# LeakSanitizer cannot run under a tracer (an ASan build of the program, under strace).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir "$mnt"
truncate -s 96M "$root/fs.img"
mkfs.ext4 -q -F "$root/fs.img" || { echo "cannot make an ext4 image: skipped"; exit 77; }
loop="$(losetup --find --show "$root/fs.img" 2>/dev/null)" || {
  loop=""
  echo "no loop device: skipped"
  exit 77
}
mount_image() { mount -t ext4 -o noauto_da_alloc "$loop" "$mnt"; }
mount_image || { echo "cannot mount the ext4 image: skipped"; exit 77; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The sources and the exports they make, outside the image.
printf 'Name,Qty,Note\r\napple,12,red\r\nbanana,7,\r\n' >"$root/small.csv"
fields="$(printf 'abcdefghijk,%.0s' {1..39})abcdefghijk"
yes "$fields" | head -n 12000 | sed 's/$/\r/' >"$root/large.csv"  # a 7 MB export
printf 'Earlier,Export\r\nkept,1\r\n' >"$root/earlier.csv"
for name in small large earlier; do
  "$batch" "$root/$name.csv" "$root/$name.kvn" || { echo "the plain run of $name failed"; exit 1; }
done
folder="$mnt/kelvane"

# The earlier export in place, durable, and nothing else in its folder.
prepare() {
  rm -rf "$folder" && mkdir "$folder" && cp "$root/earlier.kvn" "$folder/out.kvn"
  sync -f "$folder/out.kvn"
}

# The file system stopped without a flush, then mounted again as after a power cut.
cut_power() {
  xfs_io -x -c shutdown "$mnt" || fail "the shutdown failed"
}
remount() {
  umount "$mnt" || { fail "cannot unmount after the cut"; return 1; }
  mount_image || { fail "cannot mount after the cut"; return 1; }
}

# check WHAT NAME MUST_BE_NEW: after the remount, the export is the old or the new one (the
# new one when MUST_BE_NEW is 1), and the next run sweeps any leftover.
check() {
  local what="$1" name="$2" must_be_new="$3"
  if cmp -s "$root/$name.kvn" "$folder/out.kvn"; then
    :
  elif cmp -s "$root/earlier.kvn" "$folder/out.kvn"; then
    [ "$must_be_new" -eq 1 ] && fail "$what: the earlier export after a run that had finished"
  else
    fail "$what: the export is neither the earlier nor the new one ($(stat -c %s "$folder/out.kvn" 2>&1))"
  fi
  "$batch" "$root/small.csv" "$folder/next.kvn" 2>/dev/null || fail "$what: the next run failed"
  local left
  left="$(compgen -G "$folder/.~kvn??????.tmp")" && fail "$what: the next run left $left"
}

cases=0
# Right after each call of the write sequence: the run is held on its way out of the call
# while the file system is cut, then goes on against the dead file system.
pinned_calls() {
  local name="$1"
  prepare
  strace -f -qq -o "$root/real.trace" \
    -e trace=openat,write,fsync,fdatasync,rename,renameat,renameat2 \
    "$batch" "$root/$name.csv" "$folder/out.kvn" || fail "$name: the traced run failed"
  # Each thread's calls are counted apart, from its start (strace's when=); the sequence starts
  # at the temporary file's creation and holds the calls of the thread that made it, which
  # writes the export (a sanitizer's own threads write too, at the end).
  awk '
    { pid = $1; call = $2; sub(/\(.*/, "", call); if (call ~ /^[+<-]/ || call == "") next
      count[pid, call]++
      if (!started && $0 ~ /O_CREAT/) { started = 1; writer = pid }
      if (started && pid == writer && !((call, count[pid, call]) in seen)) {
        seen[call, count[pid, call]] = 1
        print call, count[pid, call]
      }
    }' "$root/real.trace"
}
for name in small large; do
  mapfile -t sequence < <(pinned_calls "$name")
  last_sync="$(printf '%s\n' "${sequence[@]}" | grep '^fsync ' | tail -n 1)"
  moved=0
  for entry in "${sequence[@]}"; do
    [[ "$entry" == rename* ]] && moved=1
    read -r call n <<<"$entry"
    for synced in 0 1; do
      what="$name: cut after $call #$n"
      [ "$synced" -eq 1 ] && what="$what, synced"
      prepare
      rm -f "$root/held.trace"
      strace -f -qq -o "$root/held.trace" -e trace="$call" \
        -e inject="$call:delay_exit=2s:when=$n" "$batch" "$root/$name.csv" "$folder/out.kvn" \
        2>"$root/held.stderr" &
      runner=$!
      # Held once the call has returned in the kernel.
      until grep -q DELAYED "$root/held.trace" 2>/dev/null; do
        kill -0 "$runner" 2>/dev/null || break
        sleep 0.01
      done
      if ! grep -q DELAYED "$root/held.trace" 2>/dev/null; then
        fail "$what: the run ended before the call"
        wait "$runner"
        continue
      fi
      if [ "$synced" -eq 1 ]; then
        traced="$(wc -l <"$root/held.trace")"
        sync -f "$mnt" || fail "$what: the file system's sync failed"
        # Still held: no later call traced while the file system was synced.
        [ "$(wc -l <"$root/held.trace")" -eq "$traced" ] ||
          fail "$what: the run went on during the sync"
      fi
      cut_power
      # The held call returns after its delay, and the run goes on against the dead file system.
      status=0
      wait "$runner" 2>/dev/null || status=$?
      if [ "$moved" -eq 1 ] &&
        { [ "$status" -ne 0 ] || [ "$(wc -l <"$root/held.stderr")" -gt 1 ]; }; then
        fail "$what, once moved: status $status: $(cat "$root/held.stderr")"
      fi
      remount || break 2
      # Synced after the move, the new export is on the disk whatever comes after.
      must_be_new=0
      [ "$entry" = "$last_sync" ] && must_be_new=1
      [ "$synced" -eq 1 ] && [ "$moved" -eq 1 ] && must_be_new=1
      check "$what" "$name" "$must_be_new"
      cases=$((cases + 1))
    done
  done
  echo "$name: cut after each of ${#sequence[@]} calls, as they were and synced: $(printf '%s, ' "${sequence[@]}")"
done

# At random moments of a run left to itself, from its start to a little after its end.
for name in small large; do
  prepare
  start="$(date +%s%N)"
  "$batch" "$root/$name.csv" "$folder/out.kvn"
  span=$(( ($(date +%s%N) - start) / 1000 + 2000 ))  # microseconds
  finished=0
  for ((i = 0; i < random_cuts; i++)); do
    prepare
    "$batch" "$root/$name.csv" "$folder/out.kvn" 2>/dev/null &
    runner=$!
    delay=$(( (RANDOM * 32768 + RANDOM) % span ))
    sleep "$(printf '0.%06d' "$delay")"
    status=""
    if ! kill -0 "$runner" 2>/dev/null; then
      wait "$runner"
      status=$?
    fi
    cut_power
    wait "$runner" 2>/dev/null
    remount || break
    must_be_new=0
    [ "$status" = 0 ] && { must_be_new=1; finished=$((finished + 1)); }
    check "$name: cut at ${delay} us" "$name" "$must_be_new"
    cases=$((cases + 1))
  done
  echo "$name: $random_cuts cuts at random moments within $span us ($finished after the run had ended)"
done

echo "$cases cuts, $failures failures"
[ "$failures" -eq 0 ]
