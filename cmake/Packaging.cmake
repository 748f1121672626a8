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

# Two components, each a Debian package of its own: "cli" is combcalc-cli,
# which links no Qt and is built on every target; "window" is the Qt
# calculator with its desktop files.
install(TARGETS combcalc-cli RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT cli)
if(COMBCALC_QT)
  install(TARGETS combcalc RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT window)
  install(FILES "${combcalc_data}/${COMBCALC_APP_ID}.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT window)
  install(FILES "${combcalc_data}/${COMBCALC_APP_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT window)
  install(FILES "${combcalc_data}/icons/combcalc-32.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps"
          RENAME "${COMBCALC_APP_ID}.png" COMPONENT window)
  install(FILES "${combcalc_data}/icons/combcalc.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
          RENAME "${COMBCALC_APP_ID}.svg" COMPONENT window)
endif()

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
list(GET combcalc_man_pages 0 combcalc_window_man_page)
list(GET combcalc_man_pages 1 combcalc_cli_man_page)
install(FILES "${combcalc_cli_man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT cli)
set(combcalc_components cli)
if(COMBCALC_QT)
  install(FILES "${combcalc_window_man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
          COMPONENT window)
  list(APPEND combcalc_components window)
endif()
# The licence as Debian reads it (machine-readable copyright) and the
# changelog, in each package's own folder as Debian wants them.
foreach(component IN LISTS combcalc_components)
  set(package combcalc)
  if(component STREQUAL "cli")
    set(package combcalc-cli)
  endif()
  install(FILES "${combcalc_data}/copyright" "${combcalc_changelog}"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}" COMPONENT ${component})
endforeach()

# --- Debian packages ----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME combcalc)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGE_CONTACT "combcalc maintainers <maintainers@users.noreply.c-seed-50463159.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build's debug information stays out of the packages.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${combcalc_components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(combcalc_blocks_text
    "fourteen blocks: arrangements and combinations with and without
repetition, derangements, permutations with k fixed points, and the eight
ways of putting n objects into k boxes (Stirling numbers of the second kind,
partition counts). Each block runs its defining product, sum or recurrence
step by step in 64-bit integers or 80-bit extended reals and shows the
result exactly as those steps give it.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME combcalc-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "counting problems of elementary combinatorics on the command line
combcalc-cli computes the results of the combcalc calculator's
${combcalc_blocks_text}
.
It reads the same texts as the window's boxes, one result per call or
batch lines from standard input, and needs no graphical toolkit.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME combcalc)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
    "calculator for the counting problems of elementary combinatorics
combcalc is a Qt desktop calculator with
${combcalc_blocks_text}
.
The package combcalc-cli computes the same results from the command line.")
# What dpkg-shlibdeps cannot see: Qt loads its window-system plugin (libqxcb
# and friends) at run time, and without any font installed every caption
# would be drawn as nothing.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
# Qt's own texts (the boxes' context menu) in the window's language; without
# them they stay English.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "combcalc-cli (= ${PROJECT_VERSION}), qt6-translations-l10n")
# Native Wayland windows need Qt's Wayland plugin; without it Qt runs the
# program through XWayland.
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS "qt6-wayland")
include(CPack)
