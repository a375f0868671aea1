# Sourced by the script tests: the C library's own text for an errno value in a locale, which a
# message ends with. It is translated where the library has the locale's messages (Debian's
# libc-l10n, which scripts/test installs) and English otherwise.
#   system_text LOCALE ERRNO
system_text() {
  LC_ALL=$1 perl -MPOSIX -e 'use locale; setlocale(LC_ALL, ""); $! = $ARGV[0]; my $text = "$!";
    binmode STDOUT, ":utf8" if utf8::is_utf8($text); print $text' "$2"
}
