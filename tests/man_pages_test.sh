#!/usr/bin/env bash
# The manual pages render without a warning from groff (every warning on) and from man, and
# carry the version in their footer and a date in the form man-pages use (YYYY-MM-DD).
# usage: man_pages_test.sh VERSION PAGE.1...
set -u
version=$1
shift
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
  # .TH TITLE SECTION DATE ...: a calendar date that parses.
  when=$(awk 'NR == 1 && $1 == ".TH" {print $4}' "$page")
  [[ $when =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && [ "$(date -u -d "$when" +%F 2>/dev/null)" = "$when" ] ||
    fail "$page: the date '$when' of .TH is no date"
  footer=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | tail -n 1)
  [[ $footer == "csv2kvn $version "* ]] || fail "$page: the footer lacks the version: $footer"
done
exit "$failures"
