# Sourced by the end-to-end tests that write export files: kvn reads back what they wrote. Each
# test sets $kvn (the kvn program, or empty to run without it) and defines fail().

# check_export FILE: kvn check finds FILE sound.
check_export() {
  [ -n "${kvn:-}" ] || return 0
  local report
  report=$("$kvn" check "$1" 2>&1) || fail "kvn check $1: $report"
}

# same_export EXPECTED ACTUAL: ACTUAL is EXPECTED byte for byte; else a failure that tells the
# first difference, as kvn diff names it.
same_export() {
  cmp -s "$1" "$2" && return 0
  local report=""
  [ -n "${kvn:-}" ] && report=$("$kvn" diff "$1" "$2" 2>&1)
  fail "$2 differs from $1${report:+: $report}"
  return 1
}
