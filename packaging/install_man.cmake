# Run by `cmake --install` (and by cpack): the manual page, with the paths of this install
# filled in, gzip'd into man1. CMAKE_INSTALL_PREFIX is the prefix of the install being
# made (--prefix, or the package's /usr), so the page names where the files really are.
set(ZANT_DATADIR "${CMAKE_INSTALL_PREFIX}/${ZANT_DATADIR_REL}")
set(ZANT_DOCDIR "${CMAKE_INSTALL_PREFIX}/${ZANT_DOCDIR_REL}")
set(ZANT_BINDIR "${CMAKE_INSTALL_PREFIX}/${ZANT_BINDIR_REL}")
# A folder of its own for each destination: installs into two prefixes may run at once.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(work "${ZANT_BUILD_DIR}/man-install/${destination}")
file(MAKE_DIRECTORY "${work}")
configure_file("${ZANT_SOURCE_DIR}/man/zant.1" "${work}/zant.1" @ONLY)
# -n: no name or time stamp in the gzip header, so the same page gives the same bytes.
execute_process(COMMAND gzip -9n -c "${work}/zant.1" OUTPUT_FILE "${work}/zant.1.gz" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zant: gzip could not compress the manual page")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZANT_MANDIR_REL}/man1" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES "${work}/zant.1.gz")
