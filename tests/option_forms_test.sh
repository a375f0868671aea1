#!/usr/bin/env bash
# The option forms and the mistakes of both tools end to end, one table each: the same rules
# (abbreviations, grouped letters, "--", --help and --version wherever they make sense) and the
# same words for the same mistake.
#   option_forms_test.sh BATCH KVN DATA
set -u
batch=$(realpath "$1")
kvn=$(realpath "$2")
data=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
cd "$work" || exit 1
cp "$data/fruit.csv" fruit.csv
cp "$data/fruit.kvn" fruit.kvn
cp fruit.kvn ./--help

# Each case: the status, the program and its arguments (words split at spaces), and the text
# that standard output or standard error holds (empty: none asked). A usage mistake (2) is also
# one line and the pointer to the help.
while IFS='|' read -r status words text; do
  [ -n "$status" ] || continue
  # shellcheck disable=SC2086
  set -- $words
  program=$1
  shift
  [ "$program" = batch ] && program=$batch || program=$kvn
  "$program" "$@" >stdout.txt 2>stderr.txt </dev/null
  got=$?
  [ "$got" -eq "$status" ] || fail "[$words] exited $got, not $status: $(cat stderr.txt)"
  [ -z "$text" ] || grep -qF -- "$text" stdout.txt stderr.txt ||
    fail "[$words] does not say '$text': $(cat stdout.txt stderr.txt)"
  if [ "$status" -eq 2 ]; then
    [ "$(wc -l <stderr.txt)" -eq 2 ] && grep -q "^Try '.* --help' for more information.$" stderr.txt ||
      fail "[$words]: not one line and the pointer to the help: $(cat stderr.txt)"
  fi
done <<'CASES'
0|batch --help|usage: csv2kvn-batch
0|batch -h|usage: csv2kvn-batch
0|batch --he|usage: csv2kvn-batch
0|batch --vers|csv2kvn-batch 1
0|batch -qh|usage: csv2kvn-batch
2|batch --help --bogus|unknown option '--bogus'
2|batch -hx|unknown option '-x'
2|batch --ver fruit.csv x.kvn|option '--ver' is ambiguous: --verbose, --version
2|batch --in=x fruit.csv|option '--in' is ambiguous: --into, --input-encoding
2|batch --quiet=1 fruit.csv|option '--quiet' takes no value
2|batch fruit.csv -t|option '-t' needs a value
2|batch fruit.csv --into|option '--into' needs a value
2|batch --summary=xml fruit.csv|invalid value 'xml' for --summary (accepted: json)
2|batch fruit.csv a.kvn b.kvn|too many operands: 'b.kvn'
2|batch -t dest|missing SOURCE.csv
2|batch -q|missing SOURCE.csv
0|batch -qv fruit.csv out.kvn|record length 8
0|batch --qu --sum=json fruit.csv out.kvn|"record_length": 8
0|batch -- fruit.csv out.kvn|
0|batch fruit.csv -q out.kvn|
0|kvn --help|usage: kvn COMMAND
0|kvn -h|usage: kvn COMMAND
0|kvn --he|usage: kvn COMMAND
0|kvn --vers|kvn 1
0|kvn --version|kvn 1
0|kvn check --version|kvn 1
0|kvn show --vers|kvn 1
0|kvn csv --version|kvn 1
0|kvn diff --version|kvn 1
0|kvn check --he|usage: kvn check
0|kvn show -h|usage: kvn show
2|kvn -hx|unknown option '-x'
2|kvn --bogus|unknown option '--bogus'
2|kvn --version=1|option '--version' takes no value
2|kvn check -x fruit.kvn|unknown option '-x'
2|kvn show --rec|option '--records' needs a value
2|kvn csv --output-encoding=utf8 fruit.kvn|invalid value 'utf8' for --output-encoding (accepted: cp932, utf-8)
2|kvn|missing
2|kvn frob|frob
2|kvn show a.kvn b.kvn|too many operands: 'b.kvn'
0|kvn check fruit.kvn -h|usage: kvn check
0|kvn check -- --help|--help: ok
0|kvn show --rec=4 fruit.kvn|Name
0|kvn csv --out=utf-8 fruit.kvn|apple
CASES
[ "$failures" -eq 0 ] && echo "option form tests passed"
exit $((failures > 0))
