# Sourced by the scripts: installs Debian packages that are missing, once, with apt-get, and makes
# the locale the tests run under.

# The prefix that runs a command as root ("", or "sudo"), into the variable `as_root`. Without
# root and without sudo nothing can be installed here: it says what is missing, the commands to
# run as root (one a line after the first argument), and stops.
need_root() {
  as_root=""
  [ "$(id -u)" -eq 0 ] && return 0
  if ! command -v sudo >/dev/null 2>&1; then
    echo "$1" >&2
    echo "Run as root, then run this script again:" >&2
    shift
    local command
    for command in "$@"; do echo "  $command" >&2; done
    exit 1
  fi
  as_root="sudo"
}

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  need_root "Missing Debian packages: ${missing[*]}" "apt-get install ${missing[*]}"
  echo "Installing: ${missing[*]}" >&2
  $as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    "${missing[@]}" >/dev/null
}

# Makes the locale $1 (ja_JP.UTF-8) known to the C library when it is not, as Debian does: its
# line in /etc/locale.gen (LOCALE_GEN) enabled, then locale-gen, both as root.
ensure_locale() {
  local name=$1
  local charset=${name#*.}
  local gen=${LOCALE_GEN:-/etc/locale.gen}
  # locale -a spells ja_JP.UTF-8 as ja_JP.utf8.
  local listed=${name%%.*}.$(echo "$charset" | tr -d '-' | tr '[:upper:]' '[:lower:]')
  locale -a 2>/dev/null | grep -qxF -e "$listed" -e "$name" && return 0
  ensure_packages locales
  need_root "Missing locale: $name" \
    "sed -i 's/^# *$name $charset\$/$name $charset/' $gen" \
    "grep -qx '$name $charset' $gen || echo '$name $charset' >>$gen" "locale-gen"
  echo "Generating the locale $name" >&2
  $as_root sed -i "s/^# *$name $charset\$/$name $charset/" "$gen"
  grep -qxF "$name $charset" "$gen" || echo "$name $charset" | $as_root tee -a "$gen" >/dev/null
  $as_root locale-gen >/dev/null
}

# The locale of the tests' Japanese messages.
TEST_LOCALE=ja_JP.UTF-8

# What every build needs (perl draws the icons and, with glibc's iconv, makes the catalogue of
# messages).
CORE_BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev perl)

# What the desktop program csv2kvn needs on Linux: Qt 6 Widgets with its platform plugins
# (xcb for a display, offscreen for the tests), Qt's translations for its dialog and a Japanese
# font for its texts.
DESKTOP_PACKAGES=(qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic)

# The tests of the installed layout and the release archive: the menu entry's validator and man
# with groff for the manual pages.
INSTALL_TEST_PACKAGES=(desktop-file-utils man-db groff-base)

# The Windows program: the cross compiler, and Wine on a headless X server with a Japanese locale
# and fonts for its tests, which read the release zip with unzip.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb xauth locales
                  fonts-ipafont-gothic unzip)

# The tests' Japanese messages: the locale (ensure_locale makes ja_JP.UTF-8) and the C library's
# own Japanese texts, which the tools give after their reasons.
LOCALE_PACKAGES=(locales libc-l10n)

# scripts/check-format: the layout of the C++ files, and git to list them.
FORMAT_PACKAGES=(clang-format git)

# scripts/fuzz-coverage: the fuzz targets built for coverage, and LLVM's profile tools.
COVERAGE_PACKAGES=(clang libclang-rt-14-dev llvm-14)

# The reliability tests of the real kernel's faults: strace for the system-call fault sweep and
# the held power cuts, an ext4 image on a loop device (e2fsprogs, util-linux's losetup) cut by
# xfs_io's shutdown (xfsprogs), python3 for a non-blocking standard input.
RELIABILITY_PACKAGES=(strace e2fsprogs xfsprogs util-linux python3)

# The browser page: Debian's emscripten compiles it; node runs its core in the tests, and
# headless Chromium, its driver and Selenium drive the page.
WEB_PACKAGES=(emscripten nodejs chromium chromium-driver python3-selenium)
