# What an install holds beyond the program and its help file, and the Debian package made
# from it: `cpack -G DEB` in a build folder gives zant_<version>_<arch>.deb, whose files
# sit under /usr.

# The manual page names the paths of the install it belongs to, so it is made when the
# install is (packaging/install_man.cmake), not when the build is configured.
install(CODE "
  set(ZANT_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(ZANT_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
  set(ZANT_BINDIR_REL \"${CMAKE_INSTALL_BINDIR}\")
  set(ZANT_DATADIR_REL \"${CMAKE_INSTALL_DATADIR}/zant\")
  set(ZANT_DOCDIR_REL \"${CMAKE_INSTALL_DOCDIR}\")
  set(ZANT_MANDIR_REL \"${CMAKE_INSTALL_MANDIR}\")
  include(\"${CMAKE_SOURCE_DIR}/packaging/install_man.cmake\")")

# The documentation: the README, the licence in Debian's form, and the demo node as an
# example of a node's folder (its configuration, event file and outbound).
install(FILES README.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY demo/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME zant)
set(CPACK_PACKAGE_VENDOR "the zant developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maintain a Binkley-style FidoNet mailer's configuration, events and outbound")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(ZANT_PACKAGE_MAINTAINER "the zant developers" CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZANT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those of the program as linked, found by dpkg-shlibdeps (none when
# it is linked statically).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS binkd)
# The summary is the first line of the Description field; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "zant is a full-screen, keyboard-driven program with which the sysop of a
FidoNet node maintains a Binkley-style mailer's files without editing them by
hand: the configuration file (binkley.cfg), the event schedule (binkley.evt)
and the outbound directory, which binkd shares. Script commands poll a node,
queue files and requests and check the configuration without a screen, for
cron and the mailer's scripts.")
include(CPack)
