# Installation and the Debian package (scripts/package): the program in bin, a
# desktop entry and an SVG icon so that Keyburn appears in the desktop's menu, the
# manual page keyburn(1), and as its documentation the operator's manual (made for
# installed users, see below), the example default keys, Debian's copyright file and the
# changelog. CPack's DEB generator builds keyburn_<version>_<arch>.deb.
include(GNUInstallDirs)
# No public address yet: .invalid says so to anyone who reads the control file or the
# changelog.
set(KEYBURN_MAINTAINER "Keyburn maintainers <maintainers@keyburn.invalid>")

install(TARGETS keyburn RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped program loses its symbols but keeps the compilers' identification notes
# (.comment); Debian's own builds drop them too.
find_program(OBJCOPY_PROGRAM NAMES objcopy)
if(OBJCOPY_PROGRAM)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${OBJCOPY_PROGRAM}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/keyburn\")
    endif()")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/keyburn.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/keyburn.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(KEYBURN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/keyburn)
# What software centres list (AppStream), with this build's version as its release.
string(TIMESTAMP KEYBURN_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/keyburn.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/metainfo/invalid.keyburn.keyburn.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/metainfo/invalid.keyburn.keyburn.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The tags lintian reports that are no fault, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME keyburn)

# The operator's manual for installed users: the chapters that packaging/docs-linux.list
# names, each with only its passages for Linux, and a README that lists them
# (packaging/docs.py). The developer's guide and the Windows chapter stay out.
find_program(PYTHON3_PROGRAM NAMES python3 REQUIRED)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/docs-linux.list KEYBURN_DOCS_LINUX
     REGEX "^[^#].*\\.md$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                       ${PROJECT_SOURCE_DIR}/packaging/docs-linux.list)
set(KEYBURN_DOC_CHAPTERS)
set(KEYBURN_DOC_SOURCES)
foreach(chapter IN LISTS KEYBURN_DOCS_LINUX)
  list(APPEND KEYBURN_DOC_CHAPTERS ${PROJECT_BINARY_DIR}/doc/manual/${chapter})
  list(APPEND KEYBURN_DOC_SOURCES ${PROJECT_SOURCE_DIR}/docs/manual/${chapter})
endforeach()
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/doc/README.md ${KEYBURN_DOC_CHAPTERS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/doc/manual
  COMMAND ${PYTHON3_PROGRAM} ${PROJECT_SOURCE_DIR}/packaging/docs.py linux
          ${PROJECT_BINARY_DIR}/doc
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/docs.py ${PROJECT_SOURCE_DIR}/packaging/docs-linux.list
          ${PROJECT_SOURCE_DIR}/packaging/README.installed.md ${KEYBURN_DOC_SOURCES}
  COMMENT "Making the operator's manual for installed users")

# Debian's changelog of a native package, made from the version: changelog.gz, its
# date the build's (SOURCE_DATE_EPOCH when set, for a reproducible package).
string(TIMESTAMP KEYBURN_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog
               @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_BINARY_DIR}/doc/changelog >
          ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
  COMMENT "Compressing the changelog")
add_custom_target(keyburn_doc ALL DEPENDS ${PROJECT_BINARY_DIR}/doc/README.md
                                          ${KEYBURN_DOC_CHAPTERS} ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/doc/README.md ${PROJECT_BINARY_DIR}/doc/changelog.gz
              ${PROJECT_SOURCE_DIR}/config/HcsKeys.example.txt
              ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${KEYBURN_DOC_DIR})
install(FILES ${KEYBURN_DOC_CHAPTERS} DESTINATION ${KEYBURN_DOC_DIR}/manual)

# Debian keeps manual pages compressed; the page's date and version come from here.
string(TIMESTAMP KEYBURN_MAN_DATE "%Y-%m-%d" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/keyburn.1.in ${PROJECT_BINARY_DIR}/man/keyburn.1 @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/man/keyburn.1.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_BINARY_DIR}/man/keyburn.1 >
          ${PROJECT_BINARY_DIR}/man/keyburn.1.gz
  DEPENDS ${PROJECT_BINARY_DIR}/man/keyburn.1
  COMMENT "Compressing the manual page")
add_custom_target(keyburn_man ALL DEPENDS ${PROJECT_BINARY_DIR}/man/keyburn.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/man/keyburn.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME keyburn)
set(CPACK_PACKAGE_VERSION ${KEYBURN_VERSION})
set(CPACK_PACKAGE_VENDOR "Keyburn")
set(CPACK_PACKAGE_CONTACT "${KEYBURN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Programs HCS410 code-hopping chips through a serial programmer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Keyburn programs HCS410 code-hopping chips in cards through a programmer device\n"
       "on a serial port: the chip's twenty words, two keys derived with the KeeLoq\n"
       "learning schemes, program, modify or delete the card, and a workfile of the\n"
       "programmed cards ordered by serial number. English, Hungarian and German.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from dpkg-shlibdeps. What is loaded otherwise: the
# fonts the word fields and panels ask for, and Qt's platform plugins (X11's is in
# libqt6gui6, found by dpkg-shlibdeps; Wayland's is a package of its own).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation, qt6-wayland")
include(CPack)
