# Installation and packaging rules.
#
# `cmake --install` lays out the programs, their desktop entry, icons,
# AppStream data and man pages under the usual GNU directories;
# `cpack -G DEB` wraps the same tree into a Debian package.
include(GNUInstallDirs)

# The desktop entry, the icons and the AppStream component are all named by
# this id, and the program announces it as its desktop file name, so that
# shells can match the running window to its menu entry.
set(COMBCALC_APP_ID "org.combcalc.Combcalc")
set(combcalc_data "${PROJECT_SOURCE_DIR}/data")

install(TARGETS combcalc combcalc-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(FILES "${combcalc_data}/${COMBCALC_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${combcalc_data}/${COMBCALC_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${combcalc_data}/icons/combcalc-32.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps"
        RENAME "${COMBCALC_APP_ID}.png")
install(FILES "${combcalc_data}/icons/combcalc.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${COMBCALC_APP_ID}.svg")

# The licence as Debian reads it (machine-readable copyright), beside the
# changelog.
install(FILES "${combcalc_data}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# Man pages and the changelog go in gzip-compressed, as Debian wants them; -n
# keeps the name and time stamp out of the archive so that rebuilds give the
# same bytes.
find_program(COMBCALC_GZIP gzip REQUIRED)
function(combcalc_compressed source output_variable)
  get_filename_component(name "${source}" NAME)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}")
  add_custom_command(
    OUTPUT "${copy}.gz"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/compressed"
    COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${copy}"
    COMMAND "${COMBCALC_GZIP}" -9nf "${copy}"
    DEPENDS "${source}"
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(${output_variable} "${copy}.gz" PARENT_SCOPE)
endfunction()
set(combcalc_man_pages "")
foreach(page combcalc.1 combcalc-cli.1)
  combcalc_compressed("${combcalc_data}/${page}" compressed)
  list(APPEND combcalc_man_pages "${compressed}")
endforeach()
combcalc_compressed("${combcalc_data}/changelog" combcalc_changelog)
add_custom_target(combcalc_compressed_docs ALL DEPENDS ${combcalc_man_pages} ${combcalc_changelog})
install(FILES ${combcalc_man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${combcalc_changelog}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# --- Debian package ---------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME combcalc)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_CONTACT "combcalc maintainers <maintainers@users.noreply.c-seed-50463159.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the counting problems of elementary combinatorics")
set(CPACK_PACKAGE_DESCRIPTION
    "combcalc is a Qt desktop calculator with fourteen blocks: arrangements and
combinations with and without repetition, derangements, permutations with k
fixed points, and the eight ways of putting n objects into k boxes (Stirling
numbers of the second kind, partition counts). Each block runs its defining
product, sum or recurrence step by step in 64-bit integers or 80-bit extended
reals and shows the result exactly as those steps give it.
.
combcalc-cli computes the same results from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build's debug information stays out of the package.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from dpkg-shlibdeps. What it cannot see: Qt loads
# its window-system plugin (libqxcb and friends) at run time, and without any
# font installed every caption would be drawn as nothing.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
# Qt's own texts (the boxes' context menu) in the window's language; without
# them they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# Native Wayland windows need Qt's Wayland plugin; without it Qt runs the
# program through XWayland.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
include(CPack)
