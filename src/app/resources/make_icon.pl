#!/usr/bin/perl
# Draws the program's icon MAINICON: a sheet with a table on it, turned into records.
# Writes one image of 32 x 32 pixels in 16 colours (4 bits per pixel) as an .ico file, or with
# --png SIZE the same drawing scaled to SIZE x SIZE pixels as an RGBA PNG file (the menu icons).
use strict;
use warnings;
use Compress::Zlib qw(compress crc32);

my $usage = "usage: make_icon.pl OUTPUT.ico | make_icon.pl --png SIZE OUTPUT.png\n";
my $png_size;
if (@ARGV && $ARGV[0] eq '--png') {
  shift;
  $png_size = shift;
  die $usage unless defined $png_size && $png_size =~ /^[1-9][0-9]{0,3}$/;
}
my $output = shift or die $usage;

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

sub write_file {
  my ($bytes) = @_;
  open(my $out, '>:raw', $output) or die "make_icon.pl: $output: $!\n";
  print $out $bytes;
  close($out) or die "make_icon.pl: $output: $!\n";
}

# One pixel of the drawing as premultiplied red, green, blue and alpha, 0 to 1.
sub premultiplied {
  my ($colour) = @_;
  return (0, 0, 0, 0) unless defined $colour;
  my $rgb = $palette[$colour];
  return (($rgb >> 16) / 255, (($rgb >> 8) & 0xFF) / 255, ($rgb & 0xFF) / 255, 1);
}

# The drawing scaled to $n x $n: each pixel is the area-weighted mean of the drawing's pixels it
# covers, so multiples of 32 stay sharp and smaller sizes are averaged.
sub scaled_rgba_rows {
  my ($n) = @_;
  my $scale = $size / $n;
  my @rows;
  for my $ty (0 .. $n - 1) {
    my $row = "\0";    # PNG filter type None
    for my $tx (0 .. $n - 1) {
      my @sum = (0, 0, 0, 0);
      my ($x0, $x1, $y0, $y1) = ($tx * $scale, ($tx + 1) * $scale, $ty * $scale, ($ty + 1) * $scale);
      for my $sy (int($y0) .. int($y1 - 1e-9)) {
        my $h = ($sy + 1 < $y1 ? $sy + 1 : $y1) - ($sy > $y0 ? $sy : $y0);
        for my $sx (int($x0) .. int($x1 - 1e-9)) {
          my $w = ($sx + 1 < $x1 ? $sx + 1 : $x1) - ($sx > $x0 ? $sx : $x0);
          my @p = premultiplied($pixels[$sy][$sx]);
          $sum[$_] += $p[$_] * $w * $h for 0 .. 3;
        }
      }
      my $alpha = $sum[3] / ($scale * $scale);
      my @rgb = map { $alpha > 0 ? $sum[$_] / $sum[3] : 0 } 0 .. 2;
      $row .= pack('C4', map { int($_ * 255 + 0.5) } @rgb, $alpha);
    }
    push @rows, $row;
  }
  return join('', @rows);
}

if (defined $png_size) {
  my $chunk = sub {
    my ($type, $data) = @_;
    return pack('N', length $data) . $type . $data . pack('N', crc32($type . $data));
  };
  write_file("\x89PNG\r\n\x1a\n"
             . $chunk->('IHDR', pack('NNCCCCC', $png_size, $png_size, 8, 6, 0, 0, 0))
             . $chunk->('IDAT', compress(scaled_rgba_rows($png_size), 9))
             . $chunk->('IEND', ''));
  exit 0;
}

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
write_file($file);
