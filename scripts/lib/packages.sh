# Sourced by the scripts: installs Debian packages that are missing, once, with apt-get.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    # Without root and without sudo nothing can be installed here: say what is missing.
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing Debian packages: ${missing[*]}" >&2
      echo "Install them as root, then run this script again:" >&2
      echo "  apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    "${missing[@]}" >/dev/null
}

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
# and fonts for its tests.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 fonts-wine xvfb xauth locales
                  fonts-ipafont-gothic)

# scripts/fuzz-coverage: the fuzz targets built for coverage, and LLVM's profile tools.
COVERAGE_PACKAGES=(clang libclang-rt-14-dev llvm-14)

# The reliability tests of the real kernel's faults: strace for the system-call fault sweep and
# the held power cuts, an ext4 image on a loop device (e2fsprogs, util-linux's losetup) cut by
# xfs_io's shutdown (xfsprogs), python3 for a non-blocking standard input.
RELIABILITY_PACKAGES=(strace e2fsprogs xfsprogs util-linux python3)
