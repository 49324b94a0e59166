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
string(REPLACE "beta" "~beta" ZEKO_DEB_VERSION "${ZEKO_PROGRAM_VERSION}")

# The releases, from the kept changelog (one entry per release, newest first):
# ZEKO_RELEASES holds "<version> <yyyy-mm-dd>" of each, ZEKO_RELEASE_DATE and
# ZEKO_RELEASE_EPOCH the date of the newest, which is the date of every file of
# the package.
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
    # string(TIMESTAMP) tells the time of SOURCE_DATE_EPOCH when that is set; the
    # variable is given back as it was (unset stays unset, not empty).
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
      set(saved "$ENV{SOURCE_DATE_EPOCH}")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${CMAKE_MATCH_1})
    string(TIMESTAMP date "%Y-%m-%d" UTC)
    if(DEFINED saved)
      set(ENV{SOURCE_DATE_EPOCH} "${saved}")
    else()
      unset(ENV{SOURCE_DATE_EPOCH})
    endif()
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
