# SPDX-License-Identifier: GPL-3.0-or-later
# Installation into the standard places and the Debian package.
include(GNUInstallDirs)

set(LAB2_PKG ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(LAB2_PKG_OUT ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# Nobody has given the project an address: the package and the AppStream file name one only when the
# builder does. Empty leaves the homepage, and the screenshots, out.
set(LAB2_HOMEPAGE "" CACHE STRING "The project's homepage (https://...), or empty")
set(LAB2_SCREENSHOTS_URL "" CACHE STRING "The address of a folder holding docs/gallery's pictures, or empty")
# The Debian package must name a maintainer with a mail address. The default is a reserved name that
# reaches nobody (RFC 2606): whoever builds the package for a school may put theirs.
set(LAB2_MAINTAINER "lab2 package builder <nobody@lab2.invalid>" CACHE STRING "The Debian package's maintainer")

file(READ ${LAB2_PKG}/io.github.lab2.lab2.metainfo.xml.in lab2_metainfo)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LAB2_PKG}/io.github.lab2.lab2.metainfo.xml.in)
if(LAB2_HOMEPAGE STREQUAL "")
  string(REGEX REPLACE " *<url type=\"homepage\">[^\n]*\n" "" lab2_metainfo "${lab2_metainfo}")
endif()
if(LAB2_SCREENSHOTS_URL STREQUAL "")
  string(REGEX REPLACE " *<screenshots>.*</screenshots>\n" "" lab2_metainfo "${lab2_metainfo}")
endif()
string(REGEX REPLACE "/+$" "" LAB2_SCREENSHOTS_URL_TRIMMED "${LAB2_SCREENSHOTS_URL}")
string(REPLACE "@LAB2_SCREENSHOTS_URL@" "${LAB2_SCREENSHOTS_URL_TRIMMED}" lab2_metainfo "${lab2_metainfo}")
string(REPLACE "@LAB2_HOMEPAGE@" "${LAB2_HOMEPAGE}" lab2_metainfo "${lab2_metainfo}")
file(CONFIGURE OUTPUT ${LAB2_PKG_OUT}/io.github.lab2.lab2.metainfo.xml CONTENT "${lab2_metainfo}" @ONLY)

install(TARGETS lab2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${LAB2_PKG}/lab2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LAB2_PKG_OUT}/io.github.lab2.lab2.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${LAB2_PKG}/icons/lab2-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME lab2.png)
endforeach()
install(FILES ${LAB2_PKG}/icons/lab2.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages, the changelog, the README and the Russian guide go out compressed, reproducibly (no name
# or time stamp in the gzip header).
set(LAB2_GZ_FILES)
foreach(pair "packaging/man/lab2.1|man/lab2.1.gz" "packaging/man/ru/lab2.1|man/ru/lab2.1.gz"
             "packaging/changelog|changelog.gz" "README.md|doc/README.md.gz" "docs/guide-ru.md|doc/guide-ru.md.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 src)
  list(GET pair 1 out)
  get_filename_component(outdir ${LAB2_PKG_OUT}/${out} DIRECTORY)
  add_custom_command(OUTPUT ${LAB2_PKG_OUT}/${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${src} > ${LAB2_PKG_OUT}/${out}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${src} VERBATIM)
  list(APPEND LAB2_GZ_FILES ${LAB2_PKG_OUT}/${out})
endforeach()
add_custom_target(lab2_docs ALL DEPENDS ${LAB2_GZ_FILES})
install(FILES ${LAB2_PKG_OUT}/man/lab2.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${LAB2_PKG_OUT}/man/ru/lab2.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1 RENAME lab2.1.gz)
install(FILES ${LAB2_PKG}/copyright ${LAB2_PKG_OUT}/changelog.gz ${LAB2_PKG_OUT}/doc/README.md.gz
              ${LAB2_PKG_OUT}/doc/guide-ru.md.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lab2)
set(CPACK_PACKAGE_VENDOR "The lab2 developers")
set(CPACK_PACKAGE_CONTACT "${LAB2_MAINTAINER}")
if(NOT LAB2_HOMEPAGE STREQUAL "")
  set(CPACK_PACKAGE_HOMEPAGE_URL "${LAB2_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual physics lab: motion of a body thrown horizontally")
# The extended description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A school physics laboratory work in Russian for one pupil at a computer. The
pupil sets a chute to a height above a table, makes ten animated launches of a
ball, measures the mean range, computes the initial speed and the coordinates
of the trajectory, answers control questions, and finally sees the true values
beside their own answers. An on-screen calculator is at hand.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Beyond the libraries shlibdeps finds: the fonts the screens are laid out in, the Russian dialog
# buttons and the X11 platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
