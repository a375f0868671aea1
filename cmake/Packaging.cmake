# The release archives, made by cpack from a built tree (scripts/package, or cpack --preset):
# - windows: build/windows/package/csv2kvn-<version>-win64.zip, the cmake --install folder (the
#   programs, kelvane\, README-ja.txt, LICENSE.txt) as the one folder csv2kvn-<version>-win64\
#   in it, so that the programs never unpack beside whatever else a Downloads folder holds
#   (planted DLLs among it);
# - linux: build/linux/package/csv2kvn-<version>-linux-<cpu>.tar.gz, one folder
#   csv2kvn-<version>-linux-<cpu>/ with the install rules' component "archive".
set(CPACK_PACKAGE_NAME csv2kvn)
set(CPACK_PACKAGE_VENDOR "The csv2kvn authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME csv2kvn-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR TGZ)
  string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" cpu)
  set(CPACK_PACKAGE_FILE_NAME csv2kvn-${PROJECT_VERSION}-linux-${cpu})
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_ALL archive)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
endif()
include(CPack)
