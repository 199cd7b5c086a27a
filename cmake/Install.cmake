# SPDX-License-Identifier: GPL-3.0-or-later
# Installing as a desktop program: the two programs, the desktop entry, the icon in the hicolor
# theme, the AppStream metainfo and the manual pages. `make package` turns the same into a .deb.
include(GNUInstallDirs)

install(TARGETS dotwerk dotwerk-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(DOTWERK_RESOURCES ${CMAKE_SOURCE_DIR}/resources)
install(FILES ${DOTWERK_RESOURCES}/org.dotwerk.Dotwerk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DOTWERK_RESOURCES}/org.dotwerk.Dotwerk.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DOTWERK_RESOURCES}/icons/dotwerk.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${DOTWERK_RESOURCES}/icons/dotwerk-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME dotwerk.png)
endforeach()

# Who answers for the package; a distribution or a fork sets its own.
set(DOTWERK_MAINTAINER "Dotwerk developers <developers@dotwerk.org>" CACHE STRING
    "Maintainer of the Debian package: name <address>")

# The manual pages and the change log compressed as Debian wants them (gzip -9, no name or time
# inside, so the bytes are the same on every build); the copyright file in Debian's
# machine-readable form. Made with the desktop program, so every build that installs has them.
set(DOTWERK_DOCS_DIR ${CMAKE_BINARY_DIR}/docs)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${DOTWERK_DOCS_DIR}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright ${DOTWERK_DOCS_DIR}/copyright @ONLY)
set(DOTWERK_COMPRESSED_DOCS "")
foreach(source ${DOTWERK_RESOURCES}/dotwerk.1 ${DOTWERK_RESOURCES}/dotwerk-cli.1 ${DOTWERK_DOCS_DIR}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${DOTWERK_DOCS_DIR}/${name}.gz
                     COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${DOTWERK_DOCS_DIR}/${name}.gz
                     DEPENDS ${source} VERBATIM)
  list(APPEND DOTWERK_COMPRESSED_DOCS ${DOTWERK_DOCS_DIR}/${name}.gz)
endforeach()
add_custom_target(dotwerk_docs DEPENDS ${DOTWERK_COMPRESSED_DOCS})
add_dependencies(dotwerk dotwerk_docs)
install(FILES ${DOTWERK_DOCS_DIR}/dotwerk.1.gz ${DOTWERK_DOCS_DIR}/dotwerk-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DOTWERK_DOCS_DIR}/changelog.gz ${DOTWERK_DOCS_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dotwerk)

# The Debian package; its dependencies come from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dotwerk)
set(CPACK_PACKAGE_VENDOR "Dotwerk")
set(CPACK_PACKAGE_CONTACT "${DOTWERK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fonts and pictures as C tables for small graphic displays")
set(CPACK_PACKAGE_DESCRIPTION "Dotwerk turns installed fonts into C font tables, pictures into packed
monochrome byte tables or RGB 888/565 data for firmware that drives small graphic
displays, and has a pixel-font editor; dotwerk-cli runs the same converters from
a Makefile.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: Qt's own texts (file dialogs, buttons) in the user's language, merged
# with what shlibdeps finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# Read at run time, not linked: fonts to draw with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)
