# The Windows package's folder, as `cmake --install --component windows`
# lays it out: the two programs, the Qt DLLs with GCC's runtime beside them,
# the Windows platform plugin, Qt's Russian texts, the licence and a short
# README, all in one folder that runs from wherever it is unpacked.
# tools/windows.sh makes the installer (combcalc.nsi) and the zip from it.

# The Start-menu entry and the uninstaller's entry are named by the window's
# caption, read from the window's definition, its one place.
file(STRINGS "${PROJECT_SOURCE_DIR}/definition/main_window_definition.h" caption_line ENCODING UTF-8
     REGEX "kWindowCaption = \"")
string(REGEX REPLACE ".*kWindowCaption = \"([^\"]*)\".*" "\\1" COMBCALC_WINDOW_CAPTION "${caption_line}")
if(COMBCALC_WINDOW_CAPTION STREQUAL "" OR COMBCALC_WINDOW_CAPTION STREQUAL caption_line)
  message(FATAL_ERROR "no kWindowCaption in definition/main_window_definition.h")
endif()

set(windows_files "${CMAKE_CURRENT_LIST_DIR}/windows")

# The icon of the program file, its Start-menu entry and the installer:
# the scalable icon drawn at the sizes Windows asks for (librsvg2-bin).
find_program(COMBCALC_RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(COMBCALC_WINDOWS_ICON "${CMAKE_CURRENT_BINARY_DIR}/windows/combcalc.ico")
set(icon_pictures "")
set(icon_steps "")
foreach(size 16 24 32 48 256)
  set(picture "${CMAKE_CURRENT_BINARY_DIR}/windows/combcalc-${size}.png")
  list(APPEND icon_pictures "${picture}")
  list(APPEND icon_steps COMMAND "${COMBCALC_RSVG_CONVERT}" -w ${size} -h ${size}
       -o "${picture}" "${PROJECT_SOURCE_DIR}/data/icons/combcalc.svg")
endforeach()
add_custom_command(
  OUTPUT "${COMBCALC_WINDOWS_ICON}"
  ${icon_steps}
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tools/windows-icon.py" "${COMBCALC_WINDOWS_ICON}"
          ${icon_pictures}
  DEPENDS "${PROJECT_SOURCE_DIR}/data/icons/combcalc.svg" "${PROJECT_SOURCE_DIR}/tools/windows-icon.py"
  COMMENT "Drawing the Windows icon"
  VERBATIM)
if(COMBCALC_QT)
  configure_file("${windows_files}/combcalc.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/windows/combcalc.rc" @ONLY)
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/windows/combcalc.rc" PROPERTIES
                              OBJECT_DEPENDS "${COMBCALC_WINDOWS_ICON}")
  target_sources(combcalc PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/windows/combcalc.rc")
else()
  add_custom_target(combcalc_windows_icon ALL DEPENDS "${COMBCALC_WINDOWS_ICON}")
endif()
install(TARGETS combcalc-cli RUNTIME DESTINATION . COMPONENT windows)
if(COMBCALC_QT)
  install(TARGETS combcalc RUNTIME DESTINATION . COMPONENT windows)
  install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
          DESTINATION . COMPONENT windows)
  # Qt's DLLs need GCC's runtime, which tools/qt-for-windows.sh puts beside
  # them.
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    install(FILES "${qt_bin}/${dll}" DESTINATION . COMPONENT windows)
  endforeach()
  install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms COMPONENT windows)
  install(FILES "${qt_bin}/../translations/qtbase_ru.qm" DESTINATION translations COMPONENT windows)
  # Qt finds its plugins and translations from this file, beside the program.
  install(FILES "${windows_files}/qt.conf" DESTINATION . COMPONENT windows)
endif()
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt COMPONENT windows)
configure_file("${windows_files}/README.txt.in" "${CMAKE_CURRENT_BINARY_DIR}/windows/README.txt" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/windows/README.txt" DESTINATION . COMPONENT windows)
configure_file("${windows_files}/combcalc.nsi.in" "${CMAKE_CURRENT_BINARY_DIR}/windows/combcalc.nsi" @ONLY)
