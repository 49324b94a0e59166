# What a release names, set here alone (README, "Making a release"): who ships
# the package, who holds the copyright, the project's home page and the
# program's AppStream id. The control file, the copyright file, the AppStream
# entry and the manual page take them from here; the newest changelog entry is
# signed by this maintainer (the test DebianPackage checks it).
set(ZEKO_PACKAGE_MAINTAINER "ZEKO developers <zeko@example.org>")
set(ZEKO_COPYRIGHT "2026 ZEKO developers")
set(ZEKO_HOMEPAGE "https://zeko.example.org/")
set(ZEKO_APPSTREAM_ID org.example.zeko)

# A beta sorts before its release in Debian's order only with a tilde: 0.90~beta14.
# Each build's package adds its revision to it (cmake/WritePackageVersion.cmake).
string(REPLACE "beta" "~beta" ZEKO_DEB_VERSION "${ZEKO_PROGRAM_VERSION}")

# The releases, from the kept changelog (one entry per release, newest first):
# ZEKO_RELEASES holds "<version> <yyyy-mm-dd>" of each, ZEKO_RELEASE_DATE and
# ZEKO_RELEASE_EPOCH the date of the newest, which is the date of every file of
# the package.
include(${CMAKE_CURRENT_LIST_DIR}/EpochDate.cmake)
set(ZEKO_CHANGELOG ${PROJECT_SOURCE_DIR}/cmake/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZEKO_CHANGELOG})
find_program(ZEKO_DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
execute_process(COMMAND ${ZEKO_DPKG_PARSECHANGELOG} -l ${ZEKO_CHANGELOG} --all --format rfc822
                OUTPUT_VARIABLE entries RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dpkg-parsechangelog cannot read ${ZEKO_CHANGELOG}")
endif()
string(REGEX MATCHALL "\nVersion: [^\n]+|\nTimestamp: [0-9]+" fields "\n${entries}")
set(ZEKO_RELEASES)
set(version "")
foreach(field IN LISTS fields)
  if(field MATCHES "Version: (.+)")
    set(version ${CMAKE_MATCH_1})
  elseif(field MATCHES "Timestamp: (.+)")
    zeko_epoch_date(${CMAKE_MATCH_1} "%Y-%m-%d" date)
    if(NOT ZEKO_RELEASES)
      set(ZEKO_RELEASE_EPOCH ${CMAKE_MATCH_1})
      set(ZEKO_RELEASE_DATE ${date})
      set(newest ${version})
    endif()
    list(APPEND ZEKO_RELEASES "${version} ${date}")
  endif()
endforeach()
if(NOT newest STREQUAL ZEKO_DEB_VERSION)
  message(FATAL_ERROR "The newest entry of ${ZEKO_CHANGELOG} is of version '${newest}', not of "
                      "${ZEKO_DEB_VERSION}: a release of a new version adds its entry at the top.")
endif()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ZEKO_DEB_ARCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT ZEKO_DEB_ARCH)
  set(ZEKO_DEB_ARCH amd64)
endif()

# Every build numbers itself: the package version of the commit it is built from,
# for the program's --version, the package's changelog and cpack. A tree without
# its git history takes ZEKO_REVISION (cmake/WritePackageVersion.cmake says how).
find_program(ZEKO_GIT git)
set(ZEKO_REVISION "" CACHE STRING "The number of commits of sources built without their git history")
set(ZEKO_PACKAGE_VERSION_DIR ${CMAKE_BINARY_DIR}/package-version)
set(ZEKO_PACKAGE_VERSION_CPACK ${ZEKO_PACKAGE_VERSION_DIR}/CPackPackageVersion.cmake)
set(ZEKO_PACKAGE_CHANGELOG ${CMAKE_BINARY_DIR}/package-doc/changelog)
file(MAKE_DIRECTORY ${ZEKO_PACKAGE_VERSION_DIR} ${CMAKE_BINARY_DIR}/package-doc)
add_custom_target(zeko_package_version ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DGIT=${ZEKO_GIT} -DREVISION=${ZEKO_REVISION}
          -DPROGRAM_VERSION=${ZEKO_PROGRAM_VERSION} -DRELEASE_VERSION=${ZEKO_DEB_VERSION}
          -DRELEASE_EPOCH=${ZEKO_RELEASE_EPOCH} -DMAINTAINER=${ZEKO_PACKAGE_MAINTAINER} -DARCH=${ZEKO_DEB_ARCH}
          -DKEPT_CHANGELOG=${ZEKO_CHANGELOG} -DHEADER=${ZEKO_PACKAGE_VERSION_DIR}/PackageVersion.h
          -DCHANGELOG=${ZEKO_PACKAGE_CHANGELOG} -DCPACK=${ZEKO_PACKAGE_VERSION_CPACK}
          -P ${PROJECT_SOURCE_DIR}/cmake/WritePackageVersion.cmake
  BYPRODUCTS ${ZEKO_PACKAGE_VERSION_DIR}/PackageVersion.h ${ZEKO_PACKAGE_CHANGELOG} ${ZEKO_PACKAGE_VERSION_CPACK}
  COMMENT "Numbering the build by its commit"
  VERBATIM)
