# The installed layout and the Debian package (included by the top-level
# CMakeLists.txt). `cmake --install` lays out the conventional tree:
#   bin/xinglan-draw
#   share/xinglan-draw/                 the starter data (copied into each
#                                       user's data folder at the first start)
#   share/applications/org.xinglan.Draw.desktop
#   share/metainfo/org.xinglan.Draw.metainfo.xml
#   share/icons/hicolor/{48x48,128x128,256x256,scalable}/apps/xinglan-draw.{png,svg}
#   share/man/man1/xinglan-draw.1.gz
#   share/doc/xinglan-draw/copyright, changelog.Debian.gz
# The build folder keeps its portable layout (the program with its data
# folders beside it). `cpack -G DEB` in the build folder makes the package;
# tools/package.sh builds and checks it.
include(GNUInstallDirs)

set(XINGLAN_PACKAGE_CONTACT "Xinglan Draw developers <xinglan-draw@example.org>"
  CACHE STRING "Maintainer of the Debian package (name <address>)")

set(pkg ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/org.xinglan.Draw.metainfo.xml.in
  ${pkg}/org.xinglan.Draw.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.in ${pkg}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/xinglan-draw.1.in ${pkg}/xinglan-draw.1 @ONLY)

# Debian wants the changelog and the manual page compressed at the highest
# level and without a time stamp.
find_program(XL_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${pkg}/changelog.Debian.gz ${pkg}/xinglan-draw.1.gz
  COMMAND ${XL_GZIP} -9nfk ${pkg}/changelog ${pkg}/xinglan-draw.1
  COMMAND ${CMAKE_COMMAND} -E rename ${pkg}/changelog.gz ${pkg}/changelog.Debian.gz
  DEPENDS ${pkg}/changelog ${pkg}/xinglan-draw.1
  COMMENT "Compressing the changelog and the manual page"
  VERBATIM)
add_custom_target(xl_package_docs ALL DEPENDS ${pkg}/changelog.Debian.gz ${pkg}/xinglan-draw.1.gz)

install(TARGETS xinglan-draw RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${XL_STARTER_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/xinglan-draw)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/org.xinglan.Draw.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/org.xinglan.Draw.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${XL_ICON_DIR}/xinglan-draw-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME xinglan-draw.png)
endforeach()
install(FILES ${XL_ICON_DIR}/xinglan-draw.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${pkg}/xinglan-draw.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright ${pkg}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/xinglan-draw)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME xinglan-draw)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Xinglan Draw developers")
set(CPACK_PACKAGE_CONTACT "${XINGLAN_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prize draws for company parties and events")
set(CPACK_PACKAGE_DESCRIPTION "Xinglan Draw (星澜转盘抽奖软件) runs the prize draws of a company party on a
large window in front of the audience: a prize wheel of eight levels whose
pointer stops at random, a rolling number and name draw that never lets
anyone win twice, and a grid draw whose highlight runs around a ring of prize
cells. Prizes, lists, pictures and sounds are plain files in each user's data
folder, ~/.local/share/xinglan-draw, filled with starter data at the first
start.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links to (dpkg-shlibdeps), plus what it
# loads at run time: the GStreamer plugins that play its WAV and MP3 sounds
# through Qt Multimedia, the font of its Chinese texts, and the Chinese
# translations of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, fonts-wqy-microhei, qt6-translations-l10n")
# The native look on Wayland, and xdg-open for the help page's button that
# opens the data folder in the file manager.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
