# The Debian package: tools/package.sh runs cpack -G DEB on a release build.
# Everything installs under /usr; the program finds its English pack in
# /usr/share/vellantorium and the menu entry starts it in ~/Vellantorium.
include(GNUInstallDirs)

set(VT_RELEASE_DATE 2026-12-17)
set(VT_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 00:00:00 +0000")
set(VT_MAINTAINER "Vellantorium developers <developers@vellantorium.org>")
set(VT_APPSTREAM_ID org.vellantorium.Vellantorium)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(packaged ${PROJECT_BINARY_DIR}/packaging)
configure_file(${packaging}/vellantorium.metainfo.xml.in ${packaged}/${VT_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${packaging}/changelog.in ${packaged}/changelog @ONLY)

# Manual pages and the changelog compressed as Debian wants them: gzip -9n,
# so the bytes do not depend on when they were built.
file(WRITE ${packaged}/vellantorium-desktop.1 ".so man1/vellantorium.1\n")
set(compressed "")
foreach(source ${packaging}/vellantorium.1 ${packaging}/vellantorium-replay.1 ${packaged}/vellantorium-desktop.1
               ${packaged}/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(
        OUTPUT ${packaged}/${name}.gz
        COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${packaged}/${name}.gz
        DEPENDS ${source}
        VERBATIM)
    list(APPEND compressed ${packaged}/${name}.gz)
endforeach()
add_custom_target(vt_packaging_files ALL DEPENDS ${compressed})

install(FILES ${packaged}/vellantorium.1.gz ${packaged}/vellantorium-desktop.1.gz
              ${packaged}/vellantorium-replay.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaged}/${VT_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/copyright ${packaged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vellantorium)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellantorium)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vellantorium developers")
set(CPACK_PACKAGE_CONTACT "${VT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "assistant for players of single-zero roulette")
set(CPACK_PACKAGE_DESCRIPTION [=[You click each spun number on a drawn betting table; for every bet of
the table and for groups of your own numbers it counts the spins since
the bet last won, advises stakes along your stake progressions, keeps a
running score, sounds a tone per category and writes every spin to a
log. The backtest tool vellantorium-replay plays logged or random spins
through the same code without a window.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VT_MAINTAINER}")
# Not "games": Debian keeps those programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time for the tones, so the scan of linked libraries misses it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0")
include(CPack)
