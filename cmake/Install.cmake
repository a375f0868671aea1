# What cmake --install puts where, and the release archive's contents (cmake/Packaging.cmake).
# The programs write only into kelvane/ beside themselves and never create it, so every layout
# keeps the programs and kelvane/ in one folder that the user who converts can write:
# - Linux: <prefix>/lib/csv2kvn/ holds the programs and kelvane/; bin/ has relative links into it
#   (a program finds its folder through /proc/self/exe, the link's target); the menu entry, the
#   icons, the man pages and the licence go where the desktop and man look for them.
# - Windows: one folder with the programs, kelvane\, the Japanese guide, the licence and the
#   notices of the runtime linked into the programs.
# - The Linux release archive (component "archive", packed by cpack only): one folder like the
#   Windows one, with the menu entry, its icons, the man pages and install-menu-entry.
include(GNUInstallDirs)

set(csv2kvn_programs csv2kvn-batch)
if(TARGET csv2kvn)
  list(PREPEND csv2kvn_programs csv2kvn)
endif()
if(TARGET kvn)
  list(APPEND csv2kvn_programs kvn)
endif()
# The manual pages, with the version in their footer.
set(csv2kvn_man_pages)
foreach(program IN LISTS csv2kvn_programs)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${program}.1
                 ${CMAKE_BINARY_DIR}/man/man1/${program}.1 @ONLY)
  list(APPEND csv2kvn_man_pages ${CMAKE_BINARY_DIR}/man/man1/${program}.1)
endforeach()

# Everything that an installation or a release archive takes, without the tests: the programs,
# kelvane/ of the build and the icons (scripts/run and scripts/package build this).
add_custom_target(programs VERBATIM)
add_dependencies(programs ${csv2kvn_programs} kelvane_folder)
if(TARGET csv2kvn_icons)
  add_dependencies(programs csv2kvn_icons)
endif()

if(WIN32)
  # The notices of what is linked into the programs (-static: the mingw-w64 runtime, winpthreads,
  # libstdc++ and libgcc): the summary, then the notices of the toolchain's Debian packages.
  set(csv2kvn_notices "${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt")
  file(READ ${CMAKE_SOURCE_DIR}/packaging/windows/THIRD-PARTY-NOTICES.txt notices)
  foreach(notice IN ITEMS "mingw-w64|/usr/share/doc/mingw-w64-x86-64-dev/copyright"
                          "GCC|/usr/share/doc/gcc-mingw-w64-base/copyright"
                          "GNU General Public License version 3|/usr/share/common-licenses/GPL-3")
    string(REPLACE "|" ";" notice "${notice}")
    list(GET notice 0 title)
    list(GET notice 1 file)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: the notices of ${title} cannot go into the zip")
    endif()
    file(READ ${file} text)
    string(APPEND notices "\n\n==== ${title} ====\n\n${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  endforeach()
  file(WRITE ${csv2kvn_notices}.new "${notices}")
  file(COPY_FILE ${csv2kvn_notices}.new ${csv2kvn_notices} ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/packaging/windows/THIRD-PARTY-NOTICES.txt)

  # The texts for Notepad: UTF-8 with a byte order mark and CR LF line ends.
  set(windows_texts ${CMAKE_BINARY_DIR}/windows-texts)
  foreach(text IN ITEMS "${CMAKE_SOURCE_DIR}/packaging/windows/README-ja.txt|README-ja.txt|BOM"
                        "${CMAKE_SOURCE_DIR}/LICENSE|LICENSE.txt|"
                        "${csv2kvn_notices}|THIRD-PARTY-NOTICES.txt|BOM")
    string(REPLACE "|" ";" text "${text}")
    list(GET text 0 source)
    list(GET text 1 name)
    list(GET text 2 bom)
    file(READ ${source} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    string(REPLACE "\n" "\r\n" content "${content}")
    if(bom)
      string(ASCII 239 187 191 mark)
      string(PREPEND content "${mark}")
    endif()
    file(WRITE ${windows_texts}/${name}.new "${content}")
    file(COPY_FILE ${windows_texts}/${name}.new ${windows_texts}/${name} ONLY_IF_DIFFERENT)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  endforeach()

  install(TARGETS ${csv2kvn_programs} RUNTIME DESTINATION .)
  install(DIRECTORY DESTINATION kelvane)
  install(FILES ${windows_texts}/README-ja.txt ${windows_texts}/LICENSE.txt
                ${windows_texts}/THIRD-PARTY-NOTICES.txt DESTINATION .)
  return()
endif()

set(CSV2KVN_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBDIR}/csv2kvn CACHE STRING
    "Folder of the programs and their kelvane/, relative to the prefix")
install(TARGETS ${csv2kvn_programs} RUNTIME DESTINATION ${CSV2KVN_INSTALL_PROGRAMDIR})
install(DIRECTORY DESTINATION ${CSV2KVN_INSTALL_PROGRAMDIR}/kelvane)
install(FILES ${csv2kvn_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# bash completion: bash-completion loads <prefix>/share/bash-completion/completions/<program>
# for a program found in <prefix>/bin.
set(csv2kvn_completions)
foreach(program IN ITEMS csv2kvn-batch kvn)
  if(program IN_LIST csv2kvn_programs)
    list(APPEND csv2kvn_completions ${CMAKE_SOURCE_DIR}/packaging/completion/${program})
  endif()
endforeach()
install(FILES ${csv2kvn_completions} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(TARGET csv2kvn)
  install(DIRECTORY ${CSV2KVN_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
# The links, the menu entry naming the installed program, a note on kelvane/'s owner, and the
# uninstaller.
install(CODE "
  set(csv2kvn_programs \"${csv2kvn_programs}\")
  set(csv2kvn_bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(csv2kvn_programdir \"${CSV2KVN_INSTALL_PROGRAMDIR}\")
  set(csv2kvn_datadir \"${CMAKE_INSTALL_DATADIR}\")
  set(csv2kvn_docdir \"${CMAKE_INSTALL_DOCDIR}\")
  set(csv2kvn_menu_entry \"${CMAKE_SOURCE_DIR}/packaging/linux/csv2kvn.desktop\")
  set(csv2kvn_menu_tool \"${CMAKE_SOURCE_DIR}/packaging/linux/install-menu-entry\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)

# The release archive's folder.
set(archive COMPONENT archive EXCLUDE_FROM_ALL)
install(TARGETS ${csv2kvn_programs} RUNTIME DESTINATION . ${archive})
install(DIRECTORY DESTINATION kelvane ${archive})
install(FILES LICENSE DESTINATION . ${archive})
install(FILES packaging/linux/README.txt DESTINATION . ${archive})
install(FILES ${csv2kvn_man_pages} DESTINATION man/man1 ${archive})
install(FILES ${csv2kvn_completions} DESTINATION bash-completion ${archive})
if(TARGET csv2kvn)
  install(FILES packaging/linux/csv2kvn.desktop DESTINATION . ${archive})
  install(PROGRAMS packaging/linux/install-menu-entry DESTINATION . ${archive})
  install(DIRECTORY ${CSV2KVN_ICON_DIR}/hicolor DESTINATION icons ${archive})
endif()
