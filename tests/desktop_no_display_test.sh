#!/usr/bin/env bash
# csv2kvn without a display: exit code 1 and one line of its own on stderr, not Qt's abort and
# advice, and the same where Qt's platform from the environment shows nothing; Qt's -platform
# option on the command line changes nothing. The export file beside the
# program is left alone.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/kelvane"
cp "$program" "$work/"
echo earlier >"$work/kelvane/temp.kvn"
failures=0

# expect NAME MESSAGE ENV... -- ARGS...: the program run with ENV set (besides no display of its
# own) and ARGS ends with status 1 and exactly the line MESSAGE on stderr.
expect() {
  local name=$1 message=$2
  shift 2
  local settings=()
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" \
    timeout 60 "$work/csv2kvn" "$@" 2>"$work/err"
  local status=$?
  [ "$status" -eq 1 ] || { echo "FAIL: $name: exited $status, not 1"; failures=1; }
  [ "$(cat "$work/err")" = "$message" ] || { echo "FAIL: $name: stderr: $(cat "$work/err")"; failures=1; }
  [ "$(cat "$work/kelvane/temp.kvn")" = earlier ] || { echo "FAIL: $name: export file changed"; failures=1; }
}

no_display="csv2kvn: cannot create the window: no display (DISPLAY is not set)"
expect "no display" "$no_display" --
expect "no display, -platform offscreen" "$no_display" -- -platform offscreen
expect "no display, -platform=offscreen -reverse" "$no_display" -- -platform=offscreen -reverse
# A display that is set but cannot be reached: a name that no server has (a socket path in this
# folder, which does not exist).
expect "unreachable display" "csv2kvn: cannot create the window: the display cannot be reached" \
  DISPLAY="$work/no-server" --
# A Qt platform that shows nothing to anyone, named in the environment (alone, with options, or
# as the fallback of a list): the dialog would wait for ever where nobody sees it.
for platform in offscreen minimal offscreen:fontengine=freetype "xcb;offscreen"; do
  started=${platform##*;}
  expect "QT_QPA_PLATFORM=$platform" \
    "csv2kvn: cannot create the window: the Qt platform shows no window (QT_QPA_PLATFORM=${started%%:*})" \
    QT_QPA_PLATFORM="$platform" --
done
exit "$failures"
