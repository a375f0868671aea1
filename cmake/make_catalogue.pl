#!/usr/bin/perl
# Makes a C++ header from a catalogue of messages (src/job/messages.txt, src/kvn/messages.txt):
# each message with its English text and its Japanese text, readable, and in code page 932 as the
# build host's iconv converts it.
#
#   perl make_catalogue.pl ICONV CATALOGUE HEADER LIST
#
# A catalogue holds entries of a name, then "en" and "ja" lines with the text in double quotes
# (everything between the first and the last quote of the line), numbered placeholders %1 to %9;
# "#" lines are comments, carried over. An entry without "en" is one of the product's own texts,
# Japanese only (a Cp932Text); the others are ToolTexts. The header lists them in LIST (ToolTexts)
# and LISTCp932 (Cp932Texts), for the test that checks them.
use strict;
use warnings;

my ($iconv, $catalogue, $header, $list) = @ARGV;
die "usage: make_catalogue.pl ICONV CATALOGUE HEADER LIST\n" unless defined $list;

open my $in, '<:raw', $catalogue or die "$catalogue: $!\n";
my (@items, %seen, $entry);
while (my $line = <$in>) {
  chomp $line;
  if ($line =~ /^\s*$/) {
    push @items, { blank => 1 };
  } elsif ($line =~ /^#\s?(.*)$/) {
    push @items, { comment => $1 };
  } elsif ($line =~ /^(k\w+)$/) {
    die "$catalogue:$.: $1 twice\n" if $seen{$1}++;
    $entry = { name => $1 };
    push @items, $entry;
  } elsif ($line =~ /^\s+(en|ja)\s+"(.*)"\s*$/ && $entry) {
    die "$catalogue:$.: a second $1 text\n" if exists $entry->{$1};
    die "$catalogue:$.: a control character\n" if $2 =~ /[\x00-\x1f\x7f]/;
    $entry->{$1} = $2;
  } else {
    die "$catalogue:$.: not a name, an en or ja text, a comment or an empty line\n";
  }
}
close $in;
my @entries = grep { exists $_->{name} } @items;
for (@entries) { die "$catalogue: $_->{name} has no Japanese text\n" unless exists $_->{ja}; }

# Every Japanese text through iconv at once, one a line (no code page 932 byte is a line feed).
my $scratch = "$header.utf8";
open my $out, '>:raw', $scratch or die "$scratch: $!\n";
print $out map { "$_->{ja}\n" } @entries;
close $out;
open my $converted, '-|:raw', $iconv, '-f', 'UTF-8', '-t', 'CP932', $scratch
  or die "$iconv: $!\n";
my @cp932 = <$converted>;
close $converted or die "$iconv: a text has no code page 932 form ($catalogue)\n";
unlink $scratch;
die "$iconv: " . scalar(@cp932) . " lines for " . scalar(@entries) . " texts\n" if @cp932 != @entries;
chomp @cp932;
$entries[$_]{cp932} = $cp932[$_] for 0 .. $#entries;

# A C++ literal of bytes: printable ASCII (and UTF-8, where `utf8`) as it is, every other byte,
# and each code page 932 character whole, as escapes. An escape is
# followed by a new literal where a hex digit comes next, so that it does not swallow the digit.
sub Literal {
  my ($bytes, $utf8) = @_;
  my $text = '"';
  my $escaped = 0;
  my $trail = 0;  # code page 932: the byte after a lead byte is escaped too, even where ASCII
  for my $byte (split //, $bytes) {
    my $code = ord $byte;
    my $second = $trail;
    $trail = !$utf8 && !$second && (($code >= 0x81 && $code <= 0x9f) || ($code >= 0xe0 && $code <= 0xfc));
    if ($second || $code < 0x20 || ($code > 0x7e && !$utf8) || $code == 0x7f || $byte eq '"' || $byte eq '\\' || $byte eq '?') {
      $text .= sprintf '\\x%02x', $code;
      $escaped = 1;
    } else {
      $text .= '" "' if $escaped && $byte =~ /[0-9a-fA-F]/;
      $text .= $byte;
      $escaped = 0;
    }
  }
  return "$text\"";
}

open my $h, '>:raw', $header or die "$header: $!\n";
(my $shown = $catalogue) =~ s{.*/(src/)}{$1};
print $h "// Made from $shown by make_catalogue.pl: edit the catalogue, not this file.\n";
print $h "#pragma once\n\n#include \"job/text_types.h\"\n\nnamespace csv2kvn::texts {\n";
for my $item (@items) {
  if ($item->{blank}) { print $h "\n"; next; }
  if (exists $item->{comment}) { print $h "// $item->{comment}\n"; next; }
  my $ja = "{" . Literal($item->{ja}, 1) . ",\n     " . Literal($item->{cp932}) . "}";
  if (exists $item->{en}) {
    print $h "inline constexpr ToolText $item->{name}" . "{\n    " . Literal($item->{en}, 1) . ",\n    $ja};\n";
  } else {
    print $h "inline constexpr Cp932Text $item->{name}" . "$ja;\n";
  }
}
my @tool = grep { exists $_->{en} } @entries;
my @product = grep { !exists $_->{en} } @entries;
print $h "\ninline constexpr const ToolText* ${list}[] = {\n";
print $h "    &$_->{name},\n" for @tool;
print $h "};\n";
if (@product) {
  print $h "inline constexpr const Cp932Text* ${list}Cp932[] = {\n";
  print $h "    &$_->{name},\n" for @product;
  print $h "};\n";
}
print $h "\n}  // namespace csv2kvn::texts\n";
close $h or die "$header: $!\n";
