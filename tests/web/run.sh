#!/usr/bin/env bash
# The page's tests against a Linux build's csv2kvn-batch and kvn, each in a scratch folder of
# its own; 77 (a skip, said in one line) where what a test needs is missing.
#   run.sh exports|page WEB_BUILD LINUX_BUILD
set -uo pipefail
which="$1"
web="$2"
linux="$3"
here="$(cd "$(dirname "$0")" && pwd)"

skip() {
  echo "skipped: $*"
  exit 77
}

for program in csv2kvn-batch kvn; do
  [ -x "$linux/$program" ] || skip "no $linux/$program to compare the page with (build the linux preset first)"
done
scratch="$(mktemp -d /tmp/csv2kvn-web-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
# Each program's own HOME and XDG folders, inside the scratch folder.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache"
mkdir -p "$HOME"

case "$which" in
  exports)
    command -v node >/dev/null || skip "no node to run the page's core"
    [ -f "$web/csv2kvn_core.js" ] || skip "no $web/csv2kvn_core.js (build the web preset first)"
    timeout 240 node "$here/exports_test.js" "$web/csv2kvn_core.js" "$linux/csv2kvn-batch" \
      "$linux/kvn" "$scratch"
    ;;
  page)
    [ -x /usr/bin/chromium ] || skip "no chromium (Debian package chromium)"
    [ -x /usr/bin/chromedriver ] || skip "no chromedriver (Debian package chromium-driver)"
    /usr/bin/python3 -c 'import selenium' 2>/dev/null || skip "no Selenium (Debian package python3-selenium)"
    [ -f "$web/index.html" ] || skip "no $web/index.html (build the web preset first)"
    timeout 240 /usr/bin/python3 "$here/page_test.py" "$web/index.html" "$linux/csv2kvn-batch" \
      "$linux/kvn" "$scratch"
    ;;
  *)
    echo "usage: run.sh exports|page WEB_BUILD LINUX_BUILD" >&2
    exit 2
    ;;
esac
