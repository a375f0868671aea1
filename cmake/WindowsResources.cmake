# The Windows resources every csv2kvn program carries: the icon MAINICON, the version in
# Japanese and English with the project's version, and the manifest (supported Windows versions,
# per-monitor DPI awareness, the system's ANSI code page kept).
#
#   kvn_add_windows_resources(TARGET "English description" "Japanese description")

set(KVN_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/app/resources)
set(KVN_COPYRIGHT_YEAR 2026)

# The icon is drawn once, at configure time, so every program's resources can use it wherever
# it is built; editing the script configures again.
set(KVN_RC_ICON ${CMAKE_BINARY_DIR}/csv2kvn.ico)
execute_process(COMMAND perl ${KVN_RESOURCES_DIR}/make_icon.pl ${KVN_RC_ICON}
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KVN_RESOURCES_DIR}/make_icon.pl)

function(kvn_add_windows_resources target description_en description_ja)
  set(KVN_RC_NAME ${target})
  set(KVN_RC_FILE_NAME ${target}.exe)
  set(KVN_RC_DESCRIPTION_EN ${description_en})
  set(KVN_RC_DESCRIPTION_JA ${description_ja})
  set(KVN_RC_MANIFEST ${KVN_RESOURCES_DIR}/program.manifest)
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${KVN_RESOURCES_DIR}/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${KVN_RC_ICON};${KVN_RC_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
