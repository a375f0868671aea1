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
touch fruit.csv notes.txt old.kvn
mkdir data
# completes FUNCTION WANT WORD...: the completion of the last WORD, sorted, is WANT.
completes() {
  local function=$1 want=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function" 2>/dev/null
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  [ "$got" = "$want " ] || fail "[$*] completes to '$got', not '$want'"
}
completes _kvn "show" kvn sh
completes _kvn "check csv" kvn c
completes _kvn "--records=" kvn show --re
completes _kvn "cp932 utf-8" kvn csv --output-encoding ""
completes _kvn "utf-8" kvn csv --output-encoding = u
completes _kvn "data old.kvn" kvn check ""
completes _csv2kvn_batch "--input-encoding=" csv2kvn-batch --in
completes _csv2kvn_batch "any cr" csv2kvn-batch --line-ends = ""
completes _csv2kvn_batch "--verbose --version" csv2kvn-batch --ver
completes _csv2kvn_batch "data fruit.csv" csv2kvn-batch -v ""
completes _csv2kvn_batch "data old.kvn" csv2kvn-batch fruit.csv ""
completes _csv2kvn_batch "data old.kvn" csv2kvn-batch --stem x fruit.csv ""
[ "$failures" -eq 0 ] && echo "completion tests passed"
exit $((failures > 0))
