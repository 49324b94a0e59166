# The Debian package a technician installs (scripts/package runs cpack on a release
# build): what `cmake --install` puts in place, under /usr and stripped, with the
# copyright, changelog, user's guide and manual page a package carries. Depends: the
# packages of the shared libraries the program links, as dpkg-shlibdeps finds them,
# and what it needs only at run time: the fonts that stand in for the Windows faces
# (platform/qt/FontTable) and xdg-open for the exported workbook. Qt's own Czech
# texts are recommended: without them the standard dialogs keep some English words,
# the program's own texts are Czech all the same. Who ships it and the releases:
# cmake/Release.cmake.
set(ZEKO_RUNTIME_PACKAGES fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra xdg-utils)
set(ZEKO_RECOMMENDED_PACKAGES qt6-translations-l10n)

# The documents of a package: the changelog in Debian's format (this is a native
# package: no separate upstream), with this build's entry on top of the kept one
# (cmake/Release.cmake), the user's guide and the manual page, compressed as the
# policy wants (without a name or time in the gzip header), and the copyright in
# Debian's machine-readable format.
set(doc_dir ${CMAKE_BINARY_DIR}/package-doc)
configure_file(${PROJECT_SOURCE_DIR}/docs/user-guide.md ${doc_dir}/user-guide.md COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/zeko.1.in ${doc_dir}/zeko.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright.in ${doc_dir}/copyright @ONLY)
set(compressed ${ZEKO_PACKAGE_CHANGELOG} ${doc_dir}/user-guide.md ${doc_dir}/zeko.1)
list(TRANSFORM compressed APPEND .gz OUTPUT_VARIABLE compressed_gz)
add_custom_command(OUTPUT ${compressed_gz}
  COMMAND gzip -9nkf ${compressed}
  DEPENDS ${compressed}
  COMMENT "Compressing the package's changelog, user's guide and manual page")
add_custom_target(zeko_package_doc ALL DEPENDS ${compressed_gz})
add_dependencies(zeko_package_doc zeko_package_version)
install(FILES ${doc_dir}/changelog.gz ${doc_dir}/user-guide.md.gz ${doc_dir}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zeko)
install(FILES ${doc_dir}/zeko.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# This build's version, its package's name and the date of every file of it, as the
# build wrote them for its commit.
set(CPACK_PROJECT_CONFIG_FILE ${ZEKO_PACKAGE_VERSION_CPACK})
# Every folder and file of the package, and every member of the .deb, gets its mode
# here, whatever the umask of whoever builds it.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageModes.cmake)

# cpack installs what the build holds; it must not build everything first (the
# tests, the benchmarks), only scripts/package's targets are needed.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeko)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "program for a reactive-power compensation regulator")
# The synopsis is the summary; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "ZEKO talks to a power factor regulator over its serial bus: it shows the\n"
  "live values, downloads the record memory into monthly record files,\n"
  "evaluates them into day, month and year tables with a day graph, prints\n"
  "and exports the tables, and edits the regulator's settings and clock and\n"
  "the tariff and shift schedules. The user interface is in Czech.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZEKO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZEKO_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZEKO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${ZEKO_RUNTIME_PACKAGES}")
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS "${ZEKO_RECOMMENDED_PACKAGES}")
include(CPack)
