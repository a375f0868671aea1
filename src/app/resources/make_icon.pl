#!/usr/bin/perl
# Draws the program's icon MAINICON: a sheet with a table on it, turned into records.
# Writes one image of 32 x 32 pixels in 16 colours (4 bits per pixel) as an .ico file.
use strict;
use warnings;

my $output = shift or die "usage: make_icon.pl OUTPUT.ico\n";

# The 16 standard colours, as 0xRRGGBB.
my @palette = (0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
               0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF);
my ($black, $teal, $silver, $gray, $blue, $white) = (0, 6, 7, 8, 12, 15);

my $size = 32;
my @pixels = map { [(undef) x $size] } 1 .. $size;    # rows from the top; undef is transparent

sub fill {
  my ($left, $top, $right, $bottom, $colour) = @_;
  for my $y ($top .. $bottom) { $pixels[$y][$_] = $colour for $left .. $right }
}

# The sheet with a black edge and its top right corner folded over.
fill(5, 1, 26, 30, $black);
fill(6, 2, 25, 29, $white);
for my $y (1 .. 7) {
  for my $x (20 .. 26) {
    my $over = $x - 20 - ($y - 1);
    $pixels[$y][$x] = $over > 0 ? undef : ($over == 0 || $x == 20 || $y == 7) ? $black : $silver;
  }
}

# The table: a heading band, rows of fixed width and the column rules.
fill(8, 9, 23, 11, $blue);
fill(8, $_, 23, $_, $gray) for (14, 17, 20, 23, 26);
for my $x (13, 18) { fill($x, 12, $x, 26, $silver) }
fill(8, 28, 23, 28, $teal);

# BITMAPINFOHEADER, palette, colour rows and mask rows, both from the bottom row up.
my $colours = '';
my $mask = '';
for my $y (reverse 0 .. $size - 1) {
  my @row = map { $pixels[$y][$_] } 0 .. $size - 1;
  for (my $x = 0; $x < $size; $x += 2) {
    $colours .= pack('C', (($row[$x] // 0) << 4) | ($row[$x + 1] // 0));
  }
  $mask .= pack('B32', join('', map { defined $_ ? '0' : '1' } @row));
}
my $image = pack('VllvvVVllVV', 40, $size, 2 * $size, 1, 4, 0, length($colours . $mask), 0, 0, 16, 0)
    . join('', map { pack('CCCC', $_ & 0xFF, ($_ >> 8) & 0xFF, ($_ >> 16) & 0xFF, 0) } @palette)
    . $colours . $mask;

# ICONDIR with its one ICONDIRENTRY, then the image.
my $file = pack('vvv', 0, 1, 1) . pack('CCCCvvVV', $size, $size, 16, 0, 1, 4, length($image), 22)
    . $image;
open(my $out, '>:raw', $output) or die "make_icon.pl: $output: $!\n";
print $out $file;
close($out) or die "make_icon.pl: $output: $!\n";
