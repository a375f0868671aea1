#!/usr/bin/env bash
# File names made to steer a terminal (escape sequences, OSC 8 links, BEL, CR, BS, bidi controls,
# C1 controls, bytes that are no UTF-8) through every message of both tools that names a file
# (each refusal, failure, warning, note and usage mistake, the summary, the default export's
# line, check's, show's and diff's reports, the pager's name), on a terminal given by script(1):
# no control byte of a name reaches the screen, each command shows the name escaped, and a plain
# name shows as it is. Also: kvn csv shows a value's control bytes as "."
# on a terminal, and csv2kvn-batch refuses to write an export to one.
#   hostile_names_test.sh KVN BATCH DATA
set -u
kvn=$(realpath "$1")
batch=$(realpath "$2")
data=$(cd "$3" && pwd)
command -v script >/dev/null || { echo "script(1) is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8 PAGER=cat
unset LESS
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A screen that holds a control byte other than the line ends and tabs, a C1 control, a bidi
# control or a line separator, or bytes that are no UTF-8, fails.
clean_screen() {
  perl -0777 -ne 'use Encode;
    exit 1 if /[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]|\xc2[\x80-\x9f]|\xd8\x9c|\xe2\x80[\x8e\x8f\xa8-\xae]|\xe2\x81[\xa6-\xa9]/;
    eval { decode("UTF-8", $_, Encode::FB_CROAK); 1 } or exit 1;' "$1"
}

# A second export that differs from fruit.kvn in one cell, for diff.
sed 's/120/121/' "$data/fruit.csv" >"$work/other.csv"
"$batch" "$work/other.csv" "$work/other.kvn" || fail "cannot make the second export"
mkdir "$work/t"
# Exports that kvn has something to say about: widths beyond the record length (show refuses
# them), a CSV whose widths converting again would change, a format record that lists fewer
# widths than there are columns, a value that no CSV cuts back whole (a CR).
perl -0777 -pe 's/F=5,3,/F=7,3,/' "$data/fruit.kvn" >"$work/wide.kvn"
printf 'A,B\r\n"x q,y" ,z\r\n' >"$work/drift.csv"
"$batch" "$work/drift.csv" "$work/drift.kvn" || fail "cannot make the drifting export"
printf 'A,B\r\n",x",z\r\n' >"$work/guess.csv"
"$batch" "$work/guess.csv" "$work/guess.kvn" || fail "cannot make the guessing export"
perl -0777 -pe 's/apple/ap\rle/' "$data/fruit.kvn" >"$work/cr.kvn"
# A pager that fails.
printf '#!/bin/sh\nexit 3\n' >"$work/pager"
chmod +x "$work/pager"
# Whether strace can make the folder's flush fail, for the warning after the move (where a
# sanitizer's leak check, which cannot run under strace, is left out).
strace_ok=0
command -v strace >/dev/null && strace -f -o "$work/strace.log" true 2>/dev/null && strace_ok=1

# Each name, with how its start is shown escaped; "plain" names stay as they are.
names=(
  $'report.kvn: ok\e[?7l\e[999C' 'report.kvn: ok\x1B[?7l\x1B[999C'
  $'osc\e]8;;http://x\e\\link\e]8;;\e\\' 'osc\x1B]8;;http://x\x1B\\link'
  $'bell\a' 'bell\x07'
  $'over\rwritten' 'over\rwritten'
  $'back\b\bspace' 'back\x08\x08space'
  $'line\nbreak' 'line\nbreak'
  $'gpj.\u202Etxt' 'gpj.\u202Etxt'
  $'iso\u2066late\u2069' 'iso\u2066late\u2069'
  $'c1\xc2\x9b31m' 'c1\u009B31m'
  $'bad\xff\xfe' 'bad\xFF\xFE'
  $'sjis\x82\xa0' 'sjis\x82\xA0'
  "plain name's" "plain name's"
)
for ((i = 0; i < ${#names[@]}; i += 2)); do
  name=${names[i]}
  shown=${names[i + 1]}
  rm -rf "$work/t" && mkdir -p "$work/t/$name.prog/kelvane" "$work/t/$name.folder.kvn" ||
    { fail "mkdir for $shown"; continue; }
  base=$work/t/$name
  cp "$data/fruit.csv" "$base.csv"
  cp "$batch" "$base.prog/csv2kvn-batch"
  printf 'A\r\n%013001d\r\n' 0 >"$base.long.csv"
  printf 'notes\r\n' >"$base.notes.kvn"
  for kind in wide drift guess cr; do cp "$work/$kind.kvn" "$base.$kind.kvn"; done
  cp "$work/pager" "$base.pager"
  # Another user's link, where root may give one away.
  foreign=0
  [ "$(id -u)" -eq 0 ] && ln -s "$name.elsewhere.kvn" "$base.foreign.kvn" &&
    chown -h 65534:65534 "$base.foreign.kvn" && foreign=1
  # A pager whose name holds shell syntax is run by the shell, which would say what it finds
  # wrong with the name in its own words.
  pager=1
  case "$name" in *[\'\"\\\$\`=\;\|\&\<\>\(\)]*) pager=0 ;; esac
  # A pager's name ends at a space: then the pager is not found, and the table follows.
  pager_status=1
  case "$name" in *[[:blank:]]*) pager_status=0 ;; esac
  # The commands, each with the status it ends with, run in one terminal session. The output of
  # each follows a line "@@@" of its own: each names the file. Paths past the model's 255 bytes
  # lie in folders whose names the system takes.
  cat >"$work/run.sh" <<EOF
cd "$work/t"
n=0
expect() { echo "@@@"; n=\$((n + 1)); want=\$1; shift; "\$@"; got=\$?; [ "\$got" -eq "\$want" ] || echo "STATUS \$got, not \$want: command \$n (\$(basename "\$1"))"; }
base=\$(printf '%s' "\$1")
long=\$base.long/$(printf 'y%.0s' {1..200})/$(printf 'z%.0s' {1..60})
expect 0 "$batch" -v "\$base.csv" "\$base.kvn"
expect 1 "$batch" "\$base.missing.csv" "\$base.x.kvn"
expect 1 "$batch" "\$base.csv" "\$base.csv"
expect 1 "$batch" "\$base.long.csv" "\$base.x.kvn"
expect 1 "$batch" "\$base.csv" "\$base.notes.kvn"
expect 1 "$batch" "\$base.csv" "\$base.missing/x.kvn"
expect 1 "$batch" "\$base.csv" "\$base.folder.kvn"
expect 1 "$batch" "\$base.csv" "\$long.kvn"
expect 1 "$batch" "\$long.csv" "\$base.x.kvn"
expect 2 "$batch" a b "\$base.csv"
expect 2 "$batch" "--x\$base" a
expect 2 "$batch" "--line-ends=\$base" a
expect 0 "\$base.prog/csv2kvn-batch" "\$base.csv"
[ $foreign -eq 0 ] || expect 1 "$batch" "\$base.csv" "\$base.foreign.kvn"
[ $strace_ok -eq 0 ] || ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0 expect 0 strace -f -o "$work/strace.log" -e trace=fsync -e inject=fsync:error=EIO:when=2 "$batch" "\$base.csv" "\$base.durable.kvn"
head -c 300 "\$base.kvn" >"\$base.cut.kvn"
head -c 100 "\$base.kvn" >"\$base.short.kvn"
expect 0 "$kvn" check "\$base.kvn"
expect 1 "$kvn" check "\$base.cut.kvn" "\$base.missing.kvn"
expect 1 "$kvn" check "\$base.short.kvn"
expect 0 "$kvn" show "\$base.kvn"
expect 1 "$kvn" show "\$base.cut.kvn"
expect 1 "$kvn" show "\$base.short.kvn"
expect 1 "$kvn" show "\$base.missing.kvn"
expect 1 "$kvn" show "\$base.wide.kvn"
[ $pager -eq 0 ] || PAGER="./\$base.pager" expect $pager_status "$kvn" show "\$base.kvn"
[ $pager -eq 0 ] || PAGER="./\$base.nopager" expect 0 "$kvn" show "\$base.kvn"
expect 1 "$kvn" csv "\$base.cut.kvn"
expect 1 "$kvn" csv "\$base.missing.kvn"
expect 0 "$kvn" csv "\$base.drift.kvn"
expect 0 "$kvn" csv "\$base.guess.kvn"
expect 0 "$kvn" csv "\$base.cr.kvn"
expect 1 "$kvn" diff "\$base.kvn" "$work/other.kvn"
expect 2 "$kvn" diff "\$base.kvn" "\$base.cut.kvn"
expect 2 "$kvn" diff "\$base.kvn" "\$base.missing.kvn"
expect 2 "$kvn" "\$base"
expect 2 "$kvn" check "--x\$base"
expect 2 "$kvn" show --records "\$base" "\$base.kvn"
EOF
  printf '%s' "$name" >"$work/name"
  script -qec "bash '$work/run.sh' \"\$(cat '$work/name')\"" "$work/typescript" >"$work/screen" 2>&1
  statuses=$(grep -a STATUS "$work/screen") && fail "$shown: $statuses"
  clean_screen "$work/screen" ||
    fail "a control byte of '$shown' reached the terminal: $(od -c "$work/screen" | head -20)"
  # Each command's output, by its number: the name shows escaped (or as it is) in its messages
  # (a "//" of a name that is a path may come back as "/" in the program's own folder), and no
  # control byte reaches the screen.
  mkdir -p "$work/parts" && rm -f "$work/parts"/*
  PARTS=$work/parts perl -0777 -ne 'my @parts = split /^@@@\r?\n/m; shift @parts;
    for my $k (0 .. $#parts) {
      open(my $f, ">", "$ENV{PARTS}/" . ($k + 1)) or die; print $f $parts[$k]; close $f;
    }' "$work/screen"
  for part in "$work/parts"/*; do
    command=$(basename "$part")
    clean_screen "$part" || fail "'$shown', command $command: a control byte: $(cat -v "$part")"
    SHOWN=$shown perl -0777 -ne '(my $shown = $ENV{SHOWN}) =~ s|//+|/|g; s|//+|/|g;
      exit(index($_, $shown) < 0)' "$part" ||
      fail "'$shown' is not shown by command $command: $(cat -v "$part")"
  done
done

# kvn csv on a terminal: a value's control bytes as "."; asked for bytes, it writes them.
printf 'Name,Note\r\nx,a\x1b[31mb\x07c\r\n' >"$work/controls.csv"
"$batch" "$work/controls.csv" "$work/controls.kvn" || fail "cannot make the controls export"
script -qec "'$kvn' csv '$work/controls.kvn'" "$work/typescript" >"$work/screen" 2>&1 ||
  fail "kvn csv on a terminal: status $?"
clean_screen "$work/screen" || fail "kvn csv wrote a control byte to the terminal: $(cat -v "$work/screen")"
grep -aqF "x,a.[31mb.c" "$work/screen" || fail "kvn csv on a terminal: $(cat -v "$work/screen")"
script -qec "'$kvn' csv --output-encoding=cp932 '$work/controls.kvn'" "$work/typescript" \
  >"$work/screen" 2>&1 || fail "kvn csv --output-encoding=cp932: status $?"
grep -aqF $'a\e[31mb' "$work/screen" || fail "asked for the bytes: $(cat -v "$work/screen")"

# csv2kvn-batch SOURCE - on a terminal: refused, nothing written; into a pipe, the export.
script -qec "'$batch' '$data/fruit.csv' -; echo \"status \$?\"" "$work/typescript" \
  >"$work/screen" 2>&1
grep -aq "status 2" "$work/screen" || fail "an export to a terminal: $(cat -v "$work/screen")"
grep -aqF "standard output is a terminal" "$work/screen" || fail "no refusal: $(cat -v "$work/screen")"
clean_screen "$work/screen" || fail "an export's bytes reached the terminal"
"$batch" "$data/fruit.csv" - | cmp -s - "$data/fruit.kvn" || fail "SOURCE - into a pipe"

[ "$failures" -eq 0 ] && echo "hostile name tests passed"
exit $((failures > 0))
