#!/usr/bin/env bash
# The layers of src/ and tools/ as README's layout names them: each folder includes only the
# folders below it, and the operating system is reached only from the platform layer's backend
# files and the desktop toolkits' backends.
#   layering_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# allowed FOLDER LAYERS...: the project folders whose headers FOLDER may include.
declare -A allowed=(
  [src/platform]="platform"
  [src/format]="format"
  [src/csv]="platform format csv"
  [src/export]="platform format csv export"
  [src/job]="platform format csv export job"
  [src/readback]="platform format export readback"
  [src/kvn]="platform format export job readback kvn"
  [src/app]="platform format csv export job app"
  [tools]="platform format csv export job readback kvn"
  [web]="platform format csv export job readback kvn"
)
for folder in "${!allowed[@]}"; do
  while IFS=: read -r file _ layer; do
    case " ${allowed[$folder]} " in
      *" $layer "*) ;;
      *) fail "$file includes $layer/, a layer it may not reach" ;;
    esac
  done < <(grep -rHoE '^#include "[a-z_]+/' "$folder" | sed -E 's|:#include "([a-z_]+)/$|::\1|')
done

# The operating system's headers and calls, outside the files that are its seam.
system_headers='^#include <(stdio_ext|unistd|fcntl|io|windows|shellapi|commdlg|termios|poll|dirent|pwd|grp|langinfo|dlfcn|sys/[a-z_]+)\.h>|^#include <csignal>'
system_calls='\b(popen|pclose|isatty|_isatty|_setmode|_fileno|fileno|access|fwrite|GetStdHandle|WriteConsoleW|GetConsoleMode|SetConsoleOutputCP)\('
backend='^src/platform/[a-z_]*(_posix|_win32)(_[a-z_]+)?\.(cc|h)$|^src/app/(qt_|win32_)|^web/platform/'
while IFS= read -r file; do
  [[ "$file" =~ $backend ]] && continue
  while IFS= read -r hit; do
    fail "$file:$hit: a system header outside the platform layer's backends"
  done < <(grep -nE "$system_headers" "$file")
  [[ "$file" == src/platform/* ]] && continue
  while IFS= read -r hit; do
    fail "$file:$hit: a system call outside the platform layer"
  done < <(grep -nE "$system_calls" "$file")
done < <(find src tools web -name '*.cc' -o -name '*.h' | sort)

if [ "$failures" -ne 0 ]; then
  echo "$failures layering faults"
  exit 1
fi
echo "the layers include only what lies below them"
