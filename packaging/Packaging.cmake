# Installation into the standard places and the Debian package.
include(GNUInstallDirs)

install(TARGETS lab2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/lab2.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/io.github.lab2.Lab2.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/lab2-64.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME lab2.png)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/lab2-128.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME lab2.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lab2)
set(CPACK_PACKAGE_VENDOR "lab2")
set(CPACK_PACKAGE_CONTACT "lab2 maintainers <lab2@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Virtual physics lab: motion of a body thrown horizontally")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries shlibdeps finds: the fonts the screens are laid out in, the Russian dialog
# buttons and the X11 platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
