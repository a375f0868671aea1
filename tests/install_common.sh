# Sourced by the install tests: running as an unprivileged user, and checks of the installed
# menu entry, icons and manual pages. Each test sets $work (its mktemp -d folder) and fail().

# as_user COMMAND...: runs COMMAND as the user nobody (65534) when the test runs as root, with
# $HOME as set by the caller; otherwise as the current, already unprivileged, user.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}

# give_to_user PATH...: makes PATH (recursively) the unprivileged user's, and $work traversable.
give_to_user() {
  chmod 755 "$work"
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$@"
  return 0
}

# check_entry FILE: desktop-file-validate accepts it without a word (no error, warning or hint).
check_entry() {
  local report
  report=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate $1 failed: $report"
  [ -z "$report" ] || fail "desktop-file-validate $1: $report"
}

# check_icons DIR SIZE...: DIR/<n>x<n>/apps/csv2kvn.png is a sound PNG file of n x n pixels.
check_icons() {
  local dir=$1 size report
  shift
  for size in "$@"; do
    report=$(perl -MCompress::Zlib=crc32 -e '
      local $/; open(my $f, "<:raw", $ARGV[0]) or die "missing\n"; my $png = <$f>;
      substr($png, 0, 8, "") eq "\x89PNG\r\n\x1a\n" or die "not a PNG file\n";
      my ($w, $h);
      while (length $png) {
        my ($length, $type) = unpack("Na4", $png);
        my $data = substr($png, 8, $length);
        unpack("N", substr($png, 8 + $length, 4)) == crc32($type . $data) or die "bad CRC\n";
        ($w, $h) = unpack("NN", $data) if $type eq "IHDR";
        substr($png, 0, 12 + $length, "");
      }
      print "${w}x$h\n";' "$dir/${size}x$size/apps/csv2kvn.png" 2>&1)
    [ "$report" = "${size}x$size" ] || fail "icon ${size}x$size in $dir: $report"
  done
}

# check_man_page FILE: man renders it without a warning.
check_man_page() {
  local report
  report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)
  [ -z "$report" ] || fail "man --warnings -l $1: $report"
}
