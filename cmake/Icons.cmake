# The program's icon at the sizes of the hicolor icon theme, as PNG files drawn by make_icon.pl
# (the same drawing as the Windows program's MAINICON): build/<preset>/icons/hicolor/<n>x<n>/apps/.
# They are the menu entry's icons and, built in as a Qt resource, the desktop program's window icon.
set(CSV2KVN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(CSV2KVN_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(CSV2KVN_ICON_PNGS)
set(make_icon ${CMAKE_SOURCE_DIR}/src/app/resources/make_icon.pl)
foreach(size IN LISTS CSV2KVN_ICON_SIZES)
  set(png ${CSV2KVN_ICON_DIR}/hicolor/${size}x${size}/apps/csv2kvn.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CSV2KVN_ICON_DIR}/hicolor/${size}x${size}/apps
    COMMAND perl ${make_icon} --png ${size} ${png}
    DEPENDS ${make_icon}
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND CSV2KVN_ICON_PNGS ${png})
endforeach()
add_custom_target(csv2kvn_icons ALL DEPENDS ${CSV2KVN_ICON_PNGS} VERBATIM)
