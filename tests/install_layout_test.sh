#!/usr/bin/env bash
# cmake --install of a built tree: the programs and kelvane/ in lib/csv2kvn, bin/ links into it,
# the menu entry, icons, man pages and licence; the installed csv2kvn-batch converts into its own
# kelvane/ as an unprivileged user; a prefix outside the home gets the note on kelvane/'s owner;
# the installed uninstaller removes it all again, the exports kept.
# With KVN, kvn check finds the export sound and kvn diff explains one that differs.
# usage: install_layout_test.sh BUILD DATA "PROGRAM..." "ICON SIZE..." [KVN]
export LC_ALL=C.UTF-8  # English messages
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

# The per-user install, and one outside the home whose name needs quoting in the menu entry.
mkdir -p "$work/home"
home_prefix=$work/home/.local
other_prefix="$work/sys pre%fix"
for prefix in "$home_prefix" "$other_prefix"; do
  HOME=$work/home cmake --install "$build" --prefix "$prefix" >"$work/log" 2>&1 ||
    fail "cmake --install --prefix $prefix: $(tail -5 "$work/log")"
  note=0
  grep -q 'only users who can' "$work/log" && note=1
  want=1
  [ "$prefix" = "$home_prefix" ] && want=0
  [ "$note" -eq "$want" ] || fail "note on kelvane/'s owner: $note, not $want, for $prefix"
  # bin/ is on no PATH here: the install says so, and what to add.
  grep -qF "export PATH='$prefix/bin':\"\$PATH\"" "$work/log" ||
    fail "no note on the PATH for $prefix: $(cat "$work/log")"
done

# The lines printed for pasting name a prefix of shell syntax as it is, and run none of it.
hostile_prefix="$work/it's \$(touch ran)\`touch ran\`"
(cd "$work" && HOME=$work/home cmake --install "$build" --prefix "$hostile_prefix" \
  >"$work/log" 2>&1) || fail "cmake --install --prefix $hostile_prefix: $(tail -5 "$work/log")"
pasted=$(grep -E '^  (chgrp|export PATH)' "$work/log")
[ "$(printf '%s\n' "$pasted" | wc -l)" -eq 2 ] || fail "lines to paste: $pasted"
said=$(cd "$work" && bash -c 'chgrp() { printf "%s\n" "$2"; }; chmod() { printf "%s\n" "$2"; }
  '"$pasted"'
  printf "%s\n" "${PATH%%:*}"')
[ "$said" = "$(printf '%s\n' "$hostile_prefix/lib/csv2kvn/kelvane" \
  "$hostile_prefix/lib/csv2kvn/kelvane" "$hostile_prefix/bin")" ] ||
  fail "pasted lines name: $said"
[ ! -e "$work/ran" ] || fail "a pasted line ran a command of the prefix"
# With bin/ on the PATH (a trailing slash is the same folder), no such note.
PATH="$home_prefix/bin/:$PATH" HOME=$work/home cmake --install "$build" --prefix "$home_prefix" \
  >"$work/log" 2>&1 || fail "cmake --install again: $(tail -5 "$work/log")"
grep -q "is not on your PATH" "$work/log" && fail "a note on the PATH with bin/ on it"

for prefix in "$home_prefix" "$other_prefix"; do
  for program in "${programs[@]}"; do
    [ -f "$prefix/lib/csv2kvn/$program" ] && [ -x "$prefix/lib/csv2kvn/$program" ] ||
      fail "no program $prefix/lib/csv2kvn/$program"
    [ "$(readlink "$prefix/bin/$program")" = "../lib/csv2kvn/$program" ] ||
      fail "$prefix/bin/$program is not a relative link to ../lib/csv2kvn/$program"
    [ -f "$prefix/share/man/man1/$program.1" ] || fail "no man page $program.1 in $prefix"
    check_man_page "$prefix/share/man/man1/$program.1"
  done
  [ -d "$prefix/lib/csv2kvn/kelvane" ] && [ -z "$(ls -A "$prefix/lib/csv2kvn/kelvane")" ] ||
    fail "no empty kelvane/ in $prefix/lib/csv2kvn"
  [ ! -e "$prefix/bin/kelvane" ] || fail "kelvane/ in $prefix/bin"
  [ -f "$prefix/share/doc/csv2kvn/LICENSE" ] || fail "no licence in $prefix/share/doc/csv2kvn"
  for program in csv2kvn-batch kvn; do
    [[ " ${programs[*]} " == *" $program "* ]] || continue
    [ -f "$prefix/share/bash-completion/completions/$program" ] ||
      fail "no bash completion of $program in $prefix"
  done
  if [ "$desktop" -eq 1 ]; then
    entry=$prefix/share/applications/csv2kvn.desktop
    check_entry "$entry"
    check_icons "$prefix/share/icons/hicolor" "${sizes[@]}"
  fi
done
if [ "$desktop" -eq 1 ]; then
  # The entry starts the installed program by its absolute path, quoted and with "%" doubled.
  grep -qx "Exec=$home_prefix/bin/csv2kvn" "$home_prefix/share/applications/csv2kvn.desktop" ||
    fail "Exec of $home_prefix: $(grep ^Exec "$home_prefix/share/applications/csv2kvn.desktop")"
  grep -qxF "Exec=\"$work/sys pre%%fix/bin/csv2kvn\"" "$other_prefix/share/applications/csv2kvn.desktop" ||
    fail "Exec of $other_prefix: $(grep ^Exec "$other_prefix/share/applications/csv2kvn.desktop")"
fi

# As an unprivileged user, from another folder: the per-user install converts into its own
# kelvane/; the one that the user does not own refuses with access denied (code 5).
cp "$data/fruit.csv" "$work/fruit.csv"
give_to_user "$work/home"
cd "$work" || exit 1
HOME=$work/home as_user "$home_prefix/bin/csv2kvn-batch" fruit.csv 2>"$work/err" ||
  fail "installed csv2kvn-batch: $(cat "$work/err")"
same_export "$data/fruit.kvn" "$home_prefix/lib/csv2kvn/kelvane/temp.kvn"
check_export "$home_prefix/lib/csv2kvn/kelvane/temp.kvn"
if [ "$(id -u)" -eq 0 ]; then
  HOME=$work/home as_user "$other_prefix/bin/csv2kvn-batch" fruit.csv 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] && grep -q '(code 5: ' "$work/err" ||
    fail "a kelvane/ of root's, as nobody: exit $status, $(cat "$work/err")"
fi
# The uninstaller beside the programs needs no build tree: it removes every file the install put
# in place and its folders, and keeps the exports in kelvane/ (here the user's temp.kvn).
grep -qF "$build" "$home_prefix/lib/csv2kvn/uninstall" && fail "the uninstaller names the build tree"
HOME=$work/home as_user "$home_prefix/lib/csv2kvn/uninstall" >"$work/out" 2>&1 ||
  fail "uninstall: $(cat "$work/out")"
left=$(cd "$home_prefix" && find . -type f -o -type l)
[ "$left" = ./lib/csv2kvn/kelvane/temp.kvn ] || fail "left after uninstall: $left"
grep -qF "kept $home_prefix/lib/csv2kvn/kelvane" "$work/out" || fail "uninstall said: $(cat "$work/out")"
"$other_prefix/lib/csv2kvn/uninstall" >"$work/out" 2>&1 || fail "uninstall: $(cat "$work/out")"
left=$(cd "$other_prefix" && find . -type f -o -type l -o -name csv2kvn)
[ -z "$left" ] || fail "left after uninstall of $other_prefix: $left"
exit "$failures"
