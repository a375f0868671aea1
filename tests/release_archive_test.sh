#!/usr/bin/env bash
# cpack's Linux release archive, as a user takes it: unpacked by an unprivileged user into a
# folder whose name needs quoting, it holds one folder with the programs, an empty kelvane/, the
# guide, the licence and the man pages; its csv2kvn-batch converts into that kelvane/; and
# install-menu-entry registers the menu entry and icons for that folder and removes them again.
# With KVN, kvn check finds the export sound and kvn diff explains one that differs.
# usage: release_archive_test.sh BUILD DATA "PROGRAM..." "ICON SIZE..." [KVN]
set -u
build=$(cd "$1" && pwd)
data=$(cd "$2" && pwd)
read -r -a programs <<<"$3"
read -r -a sizes <<<"$4"
kvn=${5:-}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
source "$here/install_common.sh"
source "$here/export_checks.sh"
desktop=0
[[ " ${programs[*]} " == *" csv2kvn "* ]] && desktop=1

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/log" 2>&1 ||
  { echo "FAIL: cpack: $(tail -5 "$work/log")"; exit 1; }
archives=("$work"/package/csv2kvn-*-linux-*.tar.gz)
[ ${#archives[@]} -eq 1 ] && [ -f "${archives[0]}" ] || { echo "FAIL: no one archive"; exit 1; }
name=$(basename "${archives[0]}" .tar.gz)

# Everything in the archive is inside the one folder of the archive's name.
tar -tzf "${archives[0]}" | grep -v "^$name/" | grep -q . && fail "entries outside $name/"

unpacked="$work/my apps"
mkdir -p "$unpacked" "$work/home"
cp "$data/fruit.csv" "$work/fruit.csv"
give_to_user "$unpacked" "$work/home"
as_user tar -xzf "${archives[0]}" -C "$unpacked" || fail "tar -x as an unprivileged user"
folder=$unpacked/$name
for program in "${programs[@]}"; do
  [ -x "$folder/$program" ] || fail "no program $program"
  check_man_page "$folder/man/man1/$program.1"
done
for file in README.txt LICENSE; do [ -f "$folder/$file" ] || fail "no $file"; done
for program in "${programs[@]}"; do
  # The guide names every manual page, and every command-line tool's completion is there.
  grep -qF "man ./man/man1/$program.1" "$folder/README.txt" || fail "README.txt lacks $program.1"
  [ "$program" = csv2kvn ] && continue
  [ -f "$folder/bash-completion/$program" ] || fail "no bash completion of $program"
  grep -qF "./bash-completion/$program" "$folder/README.txt" || fail "README.txt lacks its completion"
done
[ -d "$folder/kelvane" ] && [ -z "$(ls -A "$folder/kelvane")" ] || fail "no empty kelvane/"

cd "$work" || exit 1
HOME=$work/home as_user "$folder/csv2kvn-batch" fruit.csv 2>"$work/err" ||
  fail "unpacked csv2kvn-batch: $(cat "$work/err")"
same_export "$data/fruit.kvn" "$folder/kelvane/temp.kvn"
check_export "$folder/kelvane/temp.kvn"

if [ "$desktop" -eq 1 ]; then
  check_entry "$folder/csv2kvn.desktop"
  check_icons "$folder/icons/hicolor" "${sizes[@]}"
  menu=$work/home/.local/share
  HOME=$work/home as_user env -u XDG_DATA_HOME "$folder/install-menu-entry" >"$work/out" 2>&1 ||
    fail "install-menu-entry: $(cat "$work/out")"
  check_entry "$menu/applications/csv2kvn.desktop"
  grep -qxF "Exec=\"$folder/csv2kvn\"" "$menu/applications/csv2kvn.desktop" ||
    fail "registered Exec: $(grep ^Exec "$menu/applications/csv2kvn.desktop")"
  check_icons "$menu/icons/hicolor" "${sizes[@]}"
  HOME=$work/home as_user env -u XDG_DATA_HOME "$folder/install-menu-entry" --remove \
    >"$work/out" 2>&1 || fail "install-menu-entry --remove: $(cat "$work/out")"
  left=$(find "$menu" -type f)
  [ -z "$left" ] || fail "left after --remove: $left"
  # A menu entry and icon that another installation made are neither replaced nor removed.
  mkdir -p "$menu/applications" "$menu/icons/hicolor/48x48/apps"
  printf '[Desktop Entry]\nType=Application\nName=csv2kvn\nExec=/elsewhere/csv2kvn\n' \
    >"$menu/applications/csv2kvn.desktop"
  echo other >"$menu/icons/hicolor/48x48/apps/csv2kvn.png"
  give_to_user "$menu"
  cp -r "$menu" "$work/menu-before"
  for option in "" --remove; do
    status=0
    HOME=$work/home as_user env -u XDG_DATA_HOME "$folder/install-menu-entry" $option \
      >"$work/out" 2>&1 || status=$?
    [ "$status" -eq 1 ] || fail "install-menu-entry $option over another's entry: status $status"
    grep -qF "(it starts /elsewhere/csv2kvn)" "$work/out" || fail "$option said: $(cat "$work/out")"
    diff -r "$work/menu-before" "$menu" >/dev/null || fail "install-menu-entry $option changed another's entry"
  done
fi
exit "$failures"
