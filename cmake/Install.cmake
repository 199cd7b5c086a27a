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
install(FILES ${DOTWERK_RESOURCES}/dotwerk.1 ${DOTWERK_RESOURCES}/dotwerk-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package; its dependencies come from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dotwerk)
set(CPACK_PACKAGE_VENDOR "Dotwerk")
set(CPACK_PACKAGE_CONTACT "Dotwerk <dotwerk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fonts and pictures as C tables for small graphic displays")
set(CPACK_PACKAGE_DESCRIPTION
    "Dotwerk turns installed fonts into C font tables, pictures into packed monochrome byte tables or RGB 888/565 data, and has a pixel-font editor; dotwerk-cli runs the same converters from a Makefile.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: fonts to draw with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation2")
set(CPACK_STRIP_FILES ON)
include(CPack)
