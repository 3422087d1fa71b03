# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it:
# the program, its manual page, the README, the shape data's notice, the copyright and the
# changelog, laid out and compressed as Debian's policy (and lintian) asks.
include(GNUInstallDirs)

install(TARGETS brelko42 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Documents are compressed with gzip -9n (no name or time stamp in the file, so that two builds
# of one version give the same bytes); the copyright file stays plain, as policy wants it.
set(BRELKO42_DOCS_DIR ${CMAKE_BINARY_DIR}/packaging)
function(brelko42_compressed source compressed)
  set(output ${BRELKO42_DOCS_DIR}/${compressed})
  string(REGEX REPLACE "\\.gz$" "" copy ${output})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY BRELKO42_COMPRESSED_DOCS ${output})
endfunction()

brelko42_compressed(${CMAKE_SOURCE_DIR}/brelko42.1 brelko42.1.gz)
brelko42_compressed(${CMAKE_SOURCE_DIR}/README.md README.md.gz)
brelko42_compressed(${CMAKE_SOURCE_DIR}/packaging/changelog changelog.gz)
# The published shapes database's provenance and notice travel with the program whose shape
# table is made from it.
brelko42_compressed(${CMAKE_SOURCE_DIR}/data/README.md shape-data.md.gz)
get_property(compressed_docs GLOBAL PROPERTY BRELKO42_COMPRESSED_DOCS)
add_custom_target(brelko42_docs ALL DEPENDS ${compressed_docs})

install(FILES ${BRELKO42_DOCS_DIR}/brelko42.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
list(REMOVE_ITEM compressed_docs ${BRELKO42_DOCS_DIR}/brelko42.1.gz)
install(FILES ${compressed_docs} ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package, from a build with BRELKO42_LINK_STATIC off (Debian's policy refuses copies of
# libraries built into a program). Its dependencies are read off the program's shared libraries
# by dpkg-shlibdeps; the spooler's client library is opened only when a print queue is used, so
# it is suggested, not required.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelko42)
set(CPACK_PACKAGE_VENDOR "brelko42 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console calculator for steel compression members")
set(CPACK_PACKAGE_DESCRIPTION [=[
brelko42 checks steel columns by the allowable-stress column formula. From
a material's modulus of elasticity E and yield strength Fy it derives Cc,
and for each slenderness ratio KL/r the critical stress, the factor of
safety, the allowable stress and the column type (short or slender).

It runs on an 80 x 25 text screen in the terminal: a single-column solution
with a review menu and a printed case report, or a table of allowable
stresses for a range of KL/r, printed to a file, a device or a print queue.
Its batch commands, solve and table, give the same results on standard
output as text, CSV, JSON or an SVG curve; solve takes the radius of
gyration of a standard steel shape by its name, and shapes lists them.]=])
set(BRELKO42_MAINTAINER "brelko42 developers <brelko42@example.org>" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BRELKO42_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS libcups2)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The installed program loses its symbol table too (the debug information stays in
# build/brelko42.debug), and every folder is 0755 whatever the umask of the build.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
