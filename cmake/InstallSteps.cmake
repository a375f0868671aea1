# Install-time steps of the Linux layout, run by cmake --install after the files are in place
# (cmake/Install.cmake sets the csv2kvn_* variables): bin/<program> as relative links into the
# program folder, the menu entry that starts the installed program, a note when bin/ is not on
# the PATH, a note when the export folder is not in the installing user's home, and the
# uninstaller.
# cmake_install.cmake runs under the oldest policies; this file needs those of its build.
cmake_policy(VERSION 3.25)

function(csv2kvn_full_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

csv2kvn_full_path(bindir "${csv2kvn_bindir}")
csv2kvn_full_path(programdir "${csv2kvn_programdir}")
csv2kvn_full_path(datadir "${csv2kvn_datadir}")

file(MAKE_DIRECTORY "$ENV{DESTDIR}${bindir}")
foreach(program IN LISTS csv2kvn_programs)
  file(RELATIVE_PATH target "${bindir}" "${programdir}/${program}")
  set(link "$ENV{DESTDIR}${bindir}/${program}")
  message(STATUS "Installing: ${link} -> ${target}")
  file(REMOVE "${link}")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endforeach()

list(FIND csv2kvn_programs csv2kvn desktop_program)
if(desktop_program GREATER -1)
  set(entry "$ENV{DESTDIR}${datadir}/applications/csv2kvn.desktop")
  message(STATUS "Installing: ${entry}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${datadir}/applications")
  execute_process(
    COMMAND bash "${csv2kvn_menu_tool}" --print-entry "${bindir}/csv2kvn" "${csv2kvn_menu_entry}"
    OUTPUT_FILE "${entry}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot write the menu entry ${entry}")
  endif()
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
endif()

# A path as one word for a POSIX shell, for a line that a user pastes: in single quotes, each
# single quote of it as '\''. Nothing inside is then expanded, $(...) and backticks included.
function(csv2kvn_shell_quote out text)
  string(REPLACE "'" "'\\''" quoted "${text}")
  set(${out} "'${quoted}'" PARENT_SCOPE)
endfunction()

string(FIND "${programdir}/" "$ENV{HOME}/" in_home)
if("$ENV{HOME}" STREQUAL "" OR NOT in_home EQUAL 0)
  csv2kvn_shell_quote(shown_kelvane "${programdir}/kelvane")
  message(NOTICE "
Note: the programs write every export into ${programdir}/kelvane, and only users who can
write that folder can convert: for the others each conversion fails with access denied
(code 5). For one user, install into that user's home (cmake --install BUILD --prefix
~/.local, run as the user); for several, give them the folder, e.g. with a group:
  chgrp GROUP ${shown_kelvane} && chmod 2775 ${shown_kelvane}
")
endif()

# A shell finds the programs (and man their pages, through the PATH) only with bin/ on the PATH;
# ~/.local/bin, for one, joins it at the next login only if it existed at this one.
if("$ENV{DESTDIR}" STREQUAL "")
  string(REPLACE ":" ";" path_folders "$ENV{PATH}")
  set(on_path FALSE)
  foreach(folder IN LISTS path_folders)
    string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")
    if(folder STREQUAL bindir)
      set(on_path TRUE)
    endif()
  endforeach()
  if(NOT on_path)
    csv2kvn_shell_quote(shown_bindir "${bindir}")
    string(REPLACE ";" ", " programs "${csv2kvn_programs}")
    message(NOTICE "
Note: ${bindir} is not on your PATH, so a shell does not find ${programs}
(nor man their manual pages). Add it, for instance at the end of ~/.profile or ~/.bashrc:
  export PATH=${shown_bindir}:\"$PATH\"
and open a new shell (for ~/.local/bin, logging in again is enough on Debian).
")
  endif()
endif()

# An uninstaller beside the programs, which needs no build tree: <programdir>/uninstall removes
# every file this installation put in place (itself included), then the program folder and the
# licence's folder where empty. Exports in kelvane/ are kept, and with them kelvane/.
set(uninstall "${programdir}/uninstall")
set(files)
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    string(LENGTH "$ENV{DESTDIR}" length)
    string(SUBSTRING "${file}" ${length} -1 file)
  endif()
  string(APPEND files "${file}\n")
endforeach()
string(APPEND files "${uninstall}\n")
csv2kvn_full_path(docdir "${csv2kvn_docdir}")
message(STATUS "Installing: $ENV{DESTDIR}${uninstall}")
file(WRITE "$ENV{DESTDIR}${uninstall}" "#!/bin/sh
# Removes the csv2kvn that cmake --install put here: the files listed below, then its folders
# where they are empty. The exports in kelvane/ stay, and kelvane/ with them.
set -u
status=0
while IFS= read -r file; do
  if [ -e \"\$file\" ] || [ -L \"\$file\" ]; then rm -f -- \"\$file\" || status=1; fi
done <<'CSV2KVN_FILES'
${files}CSV2KVN_FILES
while IFS= read -r folder; do
  rmdir -- \"\$folder\" 2>/dev/null
done <<'CSV2KVN_FOLDERS'
${programdir}/kelvane
${programdir}
${docdir}
CSV2KVN_FOLDERS
while IFS= read -r kept; do
  [ -d \"\$kept\" ] && echo \"csv2kvn: kept \$kept, which holds exports\" >&2
done <<'CSV2KVN_KEPT'
${programdir}/kelvane
CSV2KVN_KEPT
exit \"\$status\"
")
file(CHMOD "$ENV{DESTDIR}${uninstall}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${uninstall}")
