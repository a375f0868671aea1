#!/usr/bin/env bash
# The environment every test runs in: a home and XDG folders of the test's own under HOMES, so
# that nothing a test or a library inside it saves reaches the user's own folders.
#   private_home_test.sh HOMES
set -u
homes=$(cd "$1" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for variable in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR; do
  folder=${!variable:-}
  [ -n "$folder" ] || { fail "$variable is not set"; continue; }
  [ -d "$folder" ] || fail "$variable=$folder is no folder"
  [[ "$folder/" == "$homes/private_home/"* ]] || fail "$variable=$folder is not this test's own"
done
# Qt and others refuse a runtime folder that anyone else may enter.
[ -d "${XDG_RUNTIME_DIR:-}" ] && [ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ] ||
  fail "XDG_RUNTIME_DIR is not private"
exit $((failures > 0))
