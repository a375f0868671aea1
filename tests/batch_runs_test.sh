#!/usr/bin/env bash
# csv2kvn-batch over many files (-t FOLDER), its JSON summary read back by a JSON parser, its
# messages each naming their file, and --quiet, also on a terminal (script(1)).
# usage: batch_runs_test.sh BATCH DATA [KVN]
set -u
batch=$(realpath "$1")
data=$2
kvn=${3:+$(realpath "$3")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
source "$(dirname "$0")/export_checks.sh"
cd "$work" || exit 1

# run STATUS COMMAND...: runs COMMAND, its stdout in out, its stderr in err.
run() {
  local want=$1
  shift
  "$@" >stdout.txt 2>stderr.txt
  local got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want: $(cat stderr.txt)"
}
# said TEXT: stderr holds TEXT (fixed string) on one of its lines.
said() { grep -qF -- "$1" stderr.txt || fail "stderr lacks '$1': $(cat stderr.txt)"; }
lines_of() { wc -l <"$1" | tr -d ' '; }

# Sources: good ones, and ones that fail each its own way.
mkdir src sub dest
printf 'Name,Qty\r\napple,12\r\n' >src/fruit.csv
printf 'a,b,c\r\n1,2,3\r\n' >src/three.csv
cp src/fruit.csv "src/with space.csv"
cp src/three.csv src/UPPER.CSV
printf 'a,%0128d\r\n' 0 >src/wide.csv
cp src/three.csv sub/fruit.csv  # the same STEM as src/fruit.csv
mkfifo src/pipe.csv
# Each good source converts alone first: -t must give the same bytes.
for name in fruit three "with space"; do
  run 0 "$batch" "src/$name.csv" "alone-$name.kvn"
done
run 0 "$batch" src/UPPER.CSV alone-UPPER.kvn

# -t with failures among good sources: the good ones made, each failure told in one line that
# names its file, exit 1.
run 1 "$batch" -t dest src/fruit.csv src/missing.csv src/three.csv src/wide.csv "src/with space.csv" \
  sub/fruit.csv src/pipe.csv src/UPPER.CSV
for name in fruit three "with space" UPPER; do
  same_export "alone-$name.kvn" "dest/$name.kvn"
  check_export "dest/$name.kvn"
done
said "cannot open 'src/missing.csv': file not found"
said "'src/wide.csv': line 1, column 2: a value of 128 bytes, more than 127"
said "'sub/fruit.csv' is not converted: its export 'dest/fruit.kvn' is that of 'src/fruit.csv'"
said "'src/pipe.csv' is a pipe or a device"
[ "$(lines_of stderr.txt)" -eq 4 ] || fail "-t: not one line per failure: $(cat stderr.txt)"
[ ! -s stdout.txt ] || fail "-t wrote to standard output: $(cat stdout.txt)"
[ "$(ls -A dest | LC_ALL=C sort | tr '\n' /)" = "UPPER.kvn/fruit.kvn/three.kvn/with space.kvn/" ] ||
  fail "-t made: $(ls -A dest)"
# The later source of one STEM is refused whatever the order: the earlier export stays its own.
mkdir out2
run 0 "$batch" sub/fruit.csv alone-sub-fruit.kvn
run 1 "$batch" --into=out2 sub/fruit.csv src/fruit.csv
same_export alone-sub-fruit.kvn out2/fruit.kvn
said "'src/fruit.csv' is not converted: its export 'out2/fruit.kvn' is that of 'sub/fruit.csv'"
# A name without a stem, standard input without --stem, and with it.
printf 'x\r\n' >src/.csv
run 1 "$batch" -t out2 src/.csv
said "'src/.csv' is not converted: its name less its last four bytes"
run 1 "$batch" -t out2 - <src/fruit.csv
said "standard input ('-') is not converted: its export needs a name (give --stem=NAME)"
run 0 "$batch" -t out2 --stem=fruit-in - <src/fruit.csv
run 0 "$batch" --stem=fruit-in - alone-stdin.kvn <src/fruit.csv
same_export alone-stdin.kvn out2/fruit-in.kvn
# --stem names standard input's export only: every file keeps its own title.
run 0 "$batch" -t out2 --stem=other src/three.csv
same_export alone-three.kvn out2/three.kvn
# A folder that ends in its separator; the folder missing: each source told.
mkdir out3
run 0 "$batch" -t out3/ src/fruit.csv
same_export alone-fruit.kvn out3/fruit.kvn
# -t replaces only an export, as the one-file form does: a file of the export's name that is no
# export stays, told by its name, unless --force.
mkdir out4
printf 'notes, not an export\n' >out4/fruit.kvn
cp out4/fruit.kvn notes.txt
run 1 "$batch" -t out4 src/fruit.csv src/three.csv
said "'out4/fruit.kvn' exists and is no export file; nothing was written (--force replaces it)"
cmp -s notes.txt out4/fruit.kvn || fail "-t replaced a file that is no export"
same_export alone-three.kvn out4/three.kvn
run 0 "$batch" --force -t out4 src/fruit.csv
same_export alone-fruit.kvn out4/fruit.kvn
# An export made earlier is replaced without --force.
run 0 "$batch" -t out4 src/fruit.csv src/three.csv

# A folder that is not there, or a file, is told once; nothing is converted.
for folder in nowhere src/fruit.csv; do
  run 1 "$batch" -t "$folder" src/fruit.csv src/three.csv
  said "'$folder' is no folder: -t FOLDER converts into a folder that exists; nothing was written"
  [ "$(lines_of stderr.txt)" -eq 1 ] || fail "-t $folder: $(cat stderr.txt)"
done
[ ! -e nowhere ] || fail "-t nowhere made it"

# Many sources at once, also on one processor: each export as the file alone makes it.
mkdir many many-out
for i in $(seq 1 40); do
  {
    echo "id,name,value"
    for j in $(seq 1 $((i * 7))); do printf '%d,item %d of %d,%d\r\n' "$j" "$j" "$i" $((i * j)); done
  } >"many/m$i.csv"
done
run 0 "$batch" -t many-out many/*.csv
for i in 1 17 40; do
  run 0 "$batch" "many/m$i.csv" "alone-m$i.kvn"
  same_export "alone-m$i.kvn" "many-out/m$i.kvn"
done
if command -v taskset >/dev/null; then
  mkdir many-one
  run 0 taskset -c 0 "$batch" -t many-one many/*.csv
  for i in $(seq 1 40); do cmp -s "many-out/m$i.kvn" "many-one/m$i.kvn" || fail "one processor: m$i"; done
fi

# --summary=json: one object per export, in the order of the sources, read back by a JSON
# parser and held against the export itself; names as strings, a byte that is no UTF-8 as
# \udcXX, which surrogateescape turns back into the byte.
cp src/fruit.csv "$(printf 'src/caf\xe9.csv')"
printf 'Name,Qty\napple,12\n' >src/lf.csv
mkdir json-out
run 0 "$batch" --summary=json -t json-out src/fruit.csv "$(printf 'src/caf\xe9.csv')" src/lf.csv \
  "src/with space.csv"
[ "$(lines_of stdout.txt)" -eq 4 ] || fail "JSON: not one line per export: $(cat stdout.txt)"
batch=$batch python3 - stdout.txt json-out <<'PY' || fail "JSON summary: see above"
import json, os, re, subprocess, sys
batch = os.environ["batch"]
names = [b"src/fruit.csv", b"src/caf\xe9.csv", b"src/lf.csv", b"src/with space.csv"]
with open(sys.argv[1], "rb") as f:
    lines = f.read().decode("utf-8").splitlines()
ok = True
def fail(text):
    global ok
    print("FAIL:", text)
    ok = False
for line, name in zip(lines, names):
    got = json.loads(line)
    if sorted(got) != sorted(["source", "export", "lines", "columns", "record_length", "bytes", "warnings"]):
        fail("fields: %s" % sorted(got))
    source = got["source"].encode("utf-8", "surrogateescape")
    export = got["export"].encode("utf-8", "surrogateescape")
    if source != name:
        fail("source %r, not %r" % (source, name))
    stem = os.path.basename(name)[:-4]
    if export != os.path.join(sys.argv[2].encode(), stem + b".kvn"):
        fail("export %r" % export)
    body = open(export, "rb").read()
    if got["bytes"] != len(body):
        fail("%r: bytes %r, the file has %d" % (export, got["bytes"], len(body)))
    # The counts as the summary line of -v gives them for the file alone.
    alone = subprocess.run([batch, "-v", name, b"alone.kvn"], capture_output=True).stderr
    counts = [int(n) for n in re.findall(rb"(\d+) (?:lines?|columns?|bytes?)|record length (\d+)", alone)
              for n in n if n]
    if [got["lines"], got["columns"], got["record_length"], got["bytes"]] != counts:
        fail("%r: %r against -v's %r" % (export, got, alone))
    want = ["lf-only"] if name == b"src/lf.csv" else []
    if got["warnings"] != want:
        fail("%r: warnings %r" % (export, got["warnings"]))
sys.exit(0 if ok else 1)
PY
# Where the export is standard output, the summary goes to standard error; the same fields in
# every language.
"$batch" --summary=json src/fruit.csv - >stdout.kvn 2>stderr.txt || fail "JSON with stdout: $(cat stderr.txt)"
same_export alone-fruit.kvn stdout.kvn
LC_ALL=ja_JP.UTF-8 "$batch" --summary=json src/fruit.csv - 2>stderr-ja.txt >stdout-ja.kvn
python3 -c 'import json, sys; a, b = (json.load(open(p)) for p in sys.argv[1:]); sys.exit(a != b or a["export"] != "-")' stderr.txt stderr-ja.txt ||
  fail "JSON on stderr: $(cat stderr.txt) / $(cat stderr-ja.txt)"

# Every message names its file: warnings, refusals of --input-encoding=utf-8, pipes.
printf '\xef\xbb\xbfa,b\r\n' >src/bom.csv
printf '品名,数量\r\nりんご,12\r\n' >src/utf8.csv
printf 'ab\x81\r\n' >src/not-utf8.csv
printf 'a,b\r\nc,\xea\xb0\x80\r\n' >src/hangul.csv
printf 'a\nb\n\x1a\r\n' >src/cr-after-eof.csv
{ for i in $(seq 1 3000); do printf 'abcde\n'; done; printf '\x1a\r\n'; } >src/long-lf.csv
while IFS='|' read -r status args message; do
  # shellcheck disable=SC2086
  run "$status" "$batch" $args export.kvn
  said "$message"
  # shellcheck disable=SC2086
  run "$status" "$batch" -t dest $args
  said "$message"
done <<'CASES'
0|src/lf.csv|'src/lf.csv': warning: lines end only at CR LF or a lone CR
0|src/bom.csv|'src/bom.csv': warning: the file starts with a UTF-8 byte order mark
0|src/utf8.csv|'src/utf8.csv': warning: the file looks like UTF-8
1|--input-encoding=utf-8 src/not-utf8.csv|'src/not-utf8.csv': line 1, character 3: the byte 0x81 is not UTF-8; nothing was written
1|--input-encoding=utf-8 src/hangul.csv|'src/hangul.csv': line 2, character 3: U+AC00 has no code page 932 form
1|src/pipe.csv|'src/pipe.csv' is a pipe or a device, not a file; give it on standard input, with '-' as SOURCE.csv
0|src/cr-after-eof.csv|'src/cr-after-eof.csv': warning: lines end only at CR LF or a lone CR; no CR stands before this file's end (0x1A
1|src/long-lf.csv|'src/long-lf.csv': line 1 is longer than 13000 bytes; its lines end in LF alone
CASES
# Of a file whose only CR stands after its 0x1A, never "holds LF but no CR".
run 0 "$batch" src/cr-after-eof.csv export.kvn
! grep -q "holds LF but no CR" stderr.txt || fail "CR after 0x1A: $(cat stderr.txt)"
LC_ALL=ja_JP.UTF-8 "$batch" src/lf.csv export.kvn 2>stderr.txt
said "'src/lf.csv': 警告: "
LC_ALL=ja_JP.UTF-8 "$batch" --input-encoding=utf-8 src/not-utf8.csv export.kvn 2>stderr.txt
said "'src/not-utf8.csv': 1 行目 3 文字目"

# --quiet: nothing on success, warnings included; errors still; the last of -q and -v counts.
run 0 "$batch" -q src/lf.csv export.kvn
[ ! -s stderr.txt ] && [ ! -s stdout.txt ] || fail "--quiet said: $(cat stderr.txt)"
run 0 "$batch" -qv src/fruit.csv export.kvn
said "2 lines, 2 columns, record length 8"
run 0 "$batch" -vq src/fruit.csv export.kvn
[ ! -s stderr.txt ] || fail "-vq said: $(cat stderr.txt)"
run 1 "$batch" --quiet src/missing.csv export.kvn
said "cannot open 'src/missing.csv'"
run 0 "$batch" -q --summary=json src/lf.csv export.kvn
[ ! -s stderr.txt ] && grep -qF '"warnings": ["lf-only"]' stdout.txt ||
  fail "-q --summary=json: $(cat stdout.txt) $(cat stderr.txt)"

# On a terminal: the default export is told without -q, and nothing with it.
if command -v script >/dev/null; then
  mkdir -p app/kelvane
  cp "$batch" app/
  on_terminal() {
    script -q -e -c "$1" typescript >/dev/null 2>&1
    tr -d '\r' <typescript | grep -v '^Script '
  }
  told=$(on_terminal "app/csv2kvn-batch src/fruit.csv")
  [[ $told == *"wrote "*"app/kelvane/temp.kvn"* ]] || fail "terminal: the default export not told: $told"
  told=$(on_terminal "app/csv2kvn-batch -q src/lf.csv")
  [[ $told != *csv2kvn-batch* ]] || fail "terminal, --quiet: $told"
  told=$(on_terminal "app/csv2kvn-batch --quiet src/missing.csv")
  [[ $told == *"cannot open 'src/missing.csv'"* ]] || fail "terminal, --quiet, an error: $told"
fi

[ "$failures" -eq 0 ] && echo "batch run tests passed"
exit $((failures > 0))
