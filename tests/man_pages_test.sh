#!/usr/bin/env bash
# The manual pages render without a warning from groff (every warning on) and from man.
# usage: man_pages_test.sh PAGE.1...
set -u
here=$(dirname "$0")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
source "$here/install_common.sh"
for page in "$@"; do
  report=$(groff -ww -z -man -Tutf8 "$page" 2>&1)
  [ -z "$report" ] || fail "groff -ww -z -man $page: $report"
  check_man_page "$page"
  # The page names its own program.
  program=$(basename "$page" .1)
  grep -q "^${program//-/\\\\-} \\\\- " "$page" || fail "$page: NAME does not begin with $program"
done
exit "$failures"
