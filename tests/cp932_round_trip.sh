#!/usr/bin/env bash
# Every character that the converter encodes from UTF-8 (the code page 932 table kept with the
# program) comes back from `kvn csv --output-encoding=utf-8`, as itself or, for the variants
# that other platforms write, as the one form the table gives them.
#   cp932_round_trip.sh KVN BATCH TABLE          run the round trip
#   cp932_round_trip.sh --fixture TABLE FOLDER   only write FOLDER/all.csv and FOLDER/back.csv
set -u

# fixture TABLE FOLDER: all.csv, the table's every character in UTF-8, 60 a line between "a"
# and "z" (so that no value begins or ends with a space or is a number), without the bytes
# that make the CSV's own syntax; back.csv, what kvn csv gives back for it.
fixture() {
  perl -e '
    my ($table, $folder) = @ARGV;
    my %variant = (0xA2 => 0xFFE0, 0xA3 => 0xFFE1, 0xAC => 0xFFE2, 0x2014 => 0x2015,
                   0x2016 => 0x2225, 0x2212 => 0xFF0D, 0x301C => 0xFF5E);
    my %syntax = map { $_ => 1 } (0x0A, 0x0D, 0x1A, 0x22, 0x2C);
    open my $in, "<", $table or die "$table: $!";
    my @characters;
    while (<$in>) {
      next unless /^\{0x([0-9A-Fa-f]+), 0x[0-9A-Fa-f]+(?:, (\d+))?\},/;
      my ($first, $count) = (hex $1, $2 // 1);
      push @characters, grep { !$syntax{$_} } $first .. $first + $count - 1;
    }
    open my $all, ">:raw:encoding(UTF-8)", "$folder/all.csv" or die $!;
    open my $back, ">:raw:encoding(UTF-8)", "$folder/back.csv" or die $!;
    while (my @line = splice @characters, 0, 60) {
      print $all "a", (map { chr } @line), "z\r\n";
      print $back "a", (map { chr($variant{$_} // $_) } @line), "z\r\n";
    }
    print STDERR "no characters in $table\n" and exit 1 unless -s "$folder/all.csv";
  ' "$1" "$2"
}

if [ "${1:-}" = "--fixture" ]; then
  fixture "$2" "$3"
  exit
fi
kvn=$1
batch=$2
table=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
fixture "$table" "$work" || exit 1
"$batch" --input-encoding=utf-8 "$work/all.csv" "$work/all.kvn" || { echo "FAIL: conversion"; exit 1; }
"$kvn" check "$work/all.kvn" >/dev/null || { echo "FAIL: kvn check"; exit 1; }
"$kvn" csv --output-encoding=utf-8 "$work/all.kvn" >"$work/out.csv" || { echo "FAIL: kvn csv"; exit 1; }
if ! cmp -s "$work/out.csv" "$work/back.csv"; then
  echo "FAIL: characters do not come back:"
  diff <(od -An -c "$work/back.csv") <(od -An -c "$work/out.csv") | head -20
  exit 1
fi
echo "cp932 round trip: $(wc -l <"$work/all.csv") lines came back"
