#!/usr/bin/env bash
# Each tool's table of options, as its help shows it (the help's options are made from the
# table), against its bash completion and its manual page: every option the tool takes is
# offered by the completion and described by the page, and the completion offers no other.
#   option_table_test.sh BATCH KVN COMPLETION_FOLDER MAN_FOLDER
set -u
batch=$1
kvn=$2
completion=$(cd "$3" && pwd)
man=$(cd "$4" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
source "$completion/csv2kvn-batch" || fail "csv2kvn-batch's completion does not load"
source "$completion/kvn" || fail "kvn's completion does not load"

# help_options PROGRAM ARGS...: the long options of a help's options section, one a line.
help_options() {
  "$@" --help | sed -n '/^options:$/,/^$/p' | grep -oE '^  (-[a-zA-Z], |    )--[a-z-]+' |
    grep -oE -- '--[a-z-]+' | sort
}
# help_letters PROGRAM ARGS...: the letters, as "-x", one a line.
help_letters() {
  "$@" --help | sed -n '/^options:$/,/^$/p' | grep -oE '^  -[a-zA-Z],' | tr -d ' ,' | sort
}
# completed FUNCTION WORD...: what the completion offers for the last word, less any '='.
completed() {
  local function=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sed 's/=$//' | sort
}
# option_tags PAGE: the tags of the OPTIONS section's entries (the line after each .TP), with
# groff's "\-" as "-".
option_tags() {
  awk '/^\.SH /{in_options = ($2 == "OPTIONS")} in_options && tag {print; tag = 0}
       in_options && /^\.TP/{tag = 1}' "$1" | sed 's/\\-/-/g'
}
# check NAME PAGE FUNCTION HELP_COMMAND... -- COMPLETION_WORDS...
check() {
  local name=$1 page=$2 function=$3
  shift 3
  local help_command=()
  while [ "$1" != -- ]; do help_command+=("$1"); shift; done
  shift
  local want got
  want=$(help_options "${help_command[@]}")
  [ -n "$want" ] || fail "$name: the help lists no options"
  got=$(completed "$function" "$@")
  [ "$got" = "$want" ] || fail "$name: the completion offers [$(echo $got)], the help [$(echo $want)]"
  local option letter tags
  tags=$(option_tags "$page")
  for option in $want; do
    grep -qE -- "(^|[ \"])$option([ =\"]|$)" <<<"$tags" ||
      fail "$name: the OPTIONS of $page do not describe $option"
  done
  for letter in $(help_letters "${help_command[@]}"); do
    grep -qE -- "^\.B[IR]? \"?$letter( |\"|$)" <<<"$tags" ||
      fail "$name: the OPTIONS of $page do not describe $letter"
  done
}

# wrapped NAME PROGRAM ARGS...: the help's lines fit 90 columns, its width, and none of its
# prose breaks early: a short line whose sentence goes on in the next (a lower-case word) is a
# broken wrap.
wrapped() {
  local name=$1
  shift
  "$@" --help | awk -v name="$name" '
    length($0) > 90 { print "FAIL: " name " --help: a line of " length($0) " columns: " $0; bad = 1 }
    previous != "" && previous !~ /^ / && length(previous) < 60 && previous !~ /[.:)]$/ &&
      $0 ~ /^[a-z]/ { print "FAIL: " name " --help breaks early: " previous; bad = 1 }
    { previous = $0 }
    END { exit bad }' || failures=$((failures + 1))
}
wrapped csv2kvn-batch "$batch"
wrapped kvn "$kvn"
for command in check show csv diff; do wrapped "kvn $command" "$kvn" "$command"; done

check csv2kvn-batch "$man/csv2kvn-batch.1" _csv2kvn_batch "$batch" -- csv2kvn-batch --
for command in check show csv diff; do
  check "kvn $command" "$man/kvn.1" _kvn "$kvn" "$command" -- kvn "$command" --
done
# The program's own options, before a command.
want=$(help_options "$kvn")
got=$(completed _kvn kvn -- | grep -e '^-')
[ "$got" = "$want" ] || fail "kvn: the completion offers [$(echo $got)], the help [$(echo $want)]"
[ "$failures" -eq 0 ] && echo "option tables agree"
exit $((failures > 0))
