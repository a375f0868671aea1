#!/usr/bin/env bash
# csv2kvn without a display: exit code 1 and a message on stderr, not Qt's abort. The export
# file beside the program is left alone.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/kelvane"
cp "$program" "$work/"
echo earlier >"$work/kelvane/temp.kvn"

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/csv2kvn" 2>"$work/err"
status=$?
failures=0
[ "$status" -eq 1 ] || { echo "FAIL: exited $status, not 1"; failures=1; }
grep -q "no display" "$work/err" || { echo "FAIL: stderr: $(cat "$work/err")"; failures=1; }
[ "$(cat "$work/kelvane/temp.kvn")" = earlier ] || { echo "FAIL: export file changed"; failures=1; }
exit "$failures"
