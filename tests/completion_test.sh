#!/usr/bin/env bash
# The bash completion of csv2kvn-batch and kvn: sourced, each registers for its program, and
# completes commands, options, their values and files.
#   completion_test.sh COMPLETION_FOLDER
set -u
folder=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

source "$folder/csv2kvn-batch" || fail "csv2kvn-batch's completion does not load"
source "$folder/kvn" || fail "kvn's completion does not load"
complete -p csv2kvn-batch | grep -q -- "-F _csv2kvn_batch" || fail "csv2kvn-batch not registered"
complete -p kvn | grep -q -- "-F _kvn" || fail "kvn not registered"

cd "$work" || exit 1
touch -- fruit.csv notes.txt old.kvn "name.csv space.csv" CAPS.CSV OLD.KVN -v.csv
mkdir data "my data"
# completes FUNCTION WANT WORD...: the completion of the last WORD, sorted, each ended by '|',
# is WANT (so that a name with a space stays one name).
completes() {
  local function=$1 want=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function" 2>/dev/null
  local got
  got=$(printf '%s|' "${COMPREPLY[@]}" | tr '|' '\n' | LC_ALL=C sort | sed '/^$/d' | tr '\n' '|')
  [ "$got" = "$want" ] || fail "[$*] completes to '$got', not '$want'"
}
completes _kvn "show|" kvn sh
completes _kvn "check|csv|" kvn c
completes _kvn "--records=|" kvn show --re
completes _kvn "cp932|utf-8|" kvn csv --output-encoding ""
completes _kvn "utf-8|" kvn csv --output-encoding = u
completes _kvn "--version|" kvn check --v
completes _kvn "--all|" kvn diff --a
completes _kvn "OLD.KVN|data|my data|old.kvn|" kvn check ""
# After "--" every word is a file.
completes _kvn "" kvn check -- --h
completes _csv2kvn_batch "--input-encoding=|--into=|" csv2kvn-batch --in
completes _csv2kvn_batch "any|cr|" csv2kvn-batch --line-ends = ""
completes _csv2kvn_batch "json|" csv2kvn-batch --summary ""
completes _csv2kvn_batch "--verbose|--version|" csv2kvn-batch --ver
completes _csv2kvn_batch "--quiet|" csv2kvn-batch --q
# Names whole, spaces and all; any case of the extension.
completes _csv2kvn_batch "-v.csv|CAPS.CSV|data|fruit.csv|my data|name.csv space.csv|" csv2kvn-batch -v ""
completes _csv2kvn_batch "name.csv space.csv|" csv2kvn-batch na
completes _csv2kvn_batch "my data|" csv2kvn-batch "my"
completes _csv2kvn_batch "OLD.KVN|data|my data|old.kvn|" csv2kvn-batch fruit.csv ""
completes _csv2kvn_batch "OLD.KVN|data|my data|old.kvn|" csv2kvn-batch --stem x fruit.csv ""
completes _csv2kvn_batch "-v.csv|" csv2kvn-batch -- -v
completes _csv2kvn_batch "-v.csv|" csv2kvn-batch -t data -- -v
# -t FOLDER: a folder, then CSV files only.
completes _csv2kvn_batch "data|my data|" csv2kvn-batch -t ""
completes _csv2kvn_batch "-v.csv|CAPS.CSV|data|fruit.csv|my data|name.csv space.csv|" csv2kvn-batch -t data fruit.csv ""
completes _csv2kvn_batch "-v.csv|CAPS.CSV|data|fruit.csv|my data|name.csv space.csv|" csv2kvn-batch --into = data fruit.csv ""
[ "$failures" -eq 0 ] && echo "completion tests passed"
exit $((failures > 0))
