# Builds the Debian package from this build (cpack, as scripts/package does from a
# release build) into OUT and checks it as apt, a desktop and a Debian maintainer
# would see it: its name, the files it installs and their modes, its Depends (the
# package of every shared library the program needs, with a version, and the
# run-time packages) and Recommends, its documents (the kept CHANGELOG, whose newest
# entry is this version's and signed by the Maintainer, the README, the manual page
# and the AppStream entry with the release's date), that a second build of the
# package is the same byte for byte, and that lintian finds nothing in it, not even
# a pedantic note.
cmake_minimum_required(VERSION 3.25)

# The package of this build, into `folder`, with the date that the package itself
# gives its files (none from outside).
function(build_package folder)
  file(REMOVE_RECURSE ${folder})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH
                          cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${folder}
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  set(deb ${folder}/zeko_${DEB_VERSION}_${DEB_ARCH}.deb)
  if(NOT result EQUAL 0 OR NOT EXISTS ${deb})
    message(FATAL_ERROR "cpack made no ${deb}: ${said}")
  endif()
endfunction()
build_package(${OUT})
set(deb ${OUT}/zeko_${DEB_VERSION}_${DEB_ARCH}.deb)

include(${CMAKE_CURRENT_LIST_DIR}/Faults.cmake)

# The files (not folders) of the package, with their modes and owners.
execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot list ${deb}")
endif()
string(REPLACE "\n" ";" listing "${listing}")
set(files)
foreach(line IN LISTS listing)
  if(line MATCHES "^([-l][rwxs-]+) ([^ ]+) +[0-9]+ [0-9-]+ [0-9:]+ \\./(.+)$")
    list(APPEND files "${CMAKE_MATCH_3}")
    set(mode_${CMAKE_MATCH_3} "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  endif()
endforeach()
set(expected usr/bin/zeko usr/share/applications/zeko.desktop usr/share/doc/zeko/changelog.gz
    usr/share/doc/zeko/README.md.gz usr/share/doc/zeko/copyright usr/share/man/man1/zeko.1.gz
    usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/zeko.png)
endforeach()
list(SORT files)
list(SORT expected)
if(NOT files STREQUAL expected)
  fail("the package holds ${files}, not ${expected}")
endif()
if(NOT "${mode_usr/bin/zeko}" STREQUAL "-rwxr-xr-x root/root")
  fail("usr/bin/zeko is ${mode_usr/bin/zeko}, not an executable of root")
endif()
if(NOT "${mode_usr/share/applications/zeko.desktop}" STREQUAL "-rw-r--r-- root/root")
  fail("the desktop entry is ${mode_usr/share/applications/zeko.desktop}")
endif()

# Depends: "name (>= version), name, ..." into the names, each with its condition.
execute_process(COMMAND dpkg-deb --field ${deb} Depends OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE ", " ";" depends "${depends}")
set(names)
foreach(entry IN LISTS depends)
  string(REGEX MATCH "^[^ ]+" name "${entry}")
  list(APPEND names ${name})
  set(depends_${name} "${entry}")
endforeach()
foreach(name IN LISTS RUNTIME_PACKAGES)
  if(NOT name IN_LIST names)
    fail("Depends lacks ${name}: ${depends}")
  endif()
endforeach()
# Without what is only recommended the program works: apt may leave it out.
execute_process(COMMAND dpkg-deb --field ${deb} Recommends OUTPUT_VARIABLE recommends OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE ", " ";" recommends "${recommends}")
foreach(name IN LISTS RECOMMENDED_PACKAGES)
  if(name IN_LIST names OR NOT name IN_LIST recommends)
    fail("${name} is not a Recommends alone: Depends ${depends}, Recommends ${recommends}")
  endif()
endforeach()
# The package of every shared library the program links comes in Depends at that
# package's version or later (the libraries those need are theirs to depend on).
execute_process(COMMAND readelf --dynamic ${BUILD_DIR}/app/zeko OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${BUILD_DIR}/app/zeko")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
list(TRANSFORM needed REPLACE "Shared library: \\[([^]]+)\\]" "\\1")
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${BUILD_DIR}/app/zeko RESOLVED_DEPENDENCIES_VAR resolved)
set(owners)
foreach(soname IN LISTS needed)
  set(owner "")
  foreach(lib IN LISTS resolved)
    get_filename_component(name ${lib} NAME)
    if(NOT name STREQUAL soname)
      continue()
    endif()
    # The package database names a library by the folder it was unpacked into,
    # which a merged /usr may show under either name.
    file(REAL_PATH ${lib} real)
    string(REGEX REPLACE "^/usr/lib/" "/lib/" short ${lib})
    string(REGEX REPLACE "^/lib/" "/usr/lib/" long ${lib})
    foreach(path ${lib} ${real} ${short} ${long})
      execute_process(COMMAND dpkg-query --search ${path} OUTPUT_VARIABLE found RESULT_VARIABLE unknown ERROR_QUIET)
      if(NOT unknown)
        string(REGEX REPLACE "[:,].*" "" owner "${found}")
        break()
      endif()
    endforeach()
  endforeach()
  if(owner STREQUAL "")
    fail("${soname} belongs to no package")
  else()
    list(APPEND owners ${owner})
  endif()
endforeach()
list(REMOVE_DUPLICATES owners)
foreach(owner IN LISTS owners)
  if(NOT owner IN_LIST names)
    fail("Depends lacks ${owner}, the package of a library the program links: ${depends}")
  else()
    string(FIND "${depends_${owner}}" "${owner} (>= " versioned)
    if(NOT versioned EQUAL 0)
      fail("Depends names ${owner} without a version: ${depends_${owner}}")
    endif()
  endif()
endforeach()
foreach(library libqt6widgets6 libqt6printsupport6 libjpeg62-turbo)
  if(NOT library IN_LIST owners)
    fail("the program was expected to link a library of ${library}: ${owners}")
  endif()
endforeach()

# The documents, as the package holds them.
set(root ${OUT}/root)
execute_process(COMMAND dpkg-deb --extract ${deb} ${root} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot unpack ${deb}")
endif()
# The text of a gzip file (empty when it is none).
function(read_gzip file out)
  execute_process(COMMAND gzip -dc ${file} OUTPUT_VARIABLE text ERROR_QUIET)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(doc ${root}/usr/share/doc/zeko)
file(READ ${CHANGELOG} kept_changelog)
file(READ ${README} kept_readme)
read_gzip(${doc}/changelog.gz shipped_changelog)
read_gzip(${doc}/README.md.gz shipped_readme)
if(NOT shipped_changelog STREQUAL kept_changelog)
  fail("the package's changelog is not ${CHANGELOG} as it is kept")
endif()
if(NOT shipped_readme STREQUAL kept_readme)
  fail("the package's README.md.gz is not ${README}")
endif()

# The newest release of the changelog is this package's, signed by its Maintainer;
# its date is the manual page's and the AppStream entry's.
foreach(field Version Maintainer Timestamp)
  execute_process(COMMAND dpkg-parsechangelog -l ${CHANGELOG} -S ${field} OUTPUT_VARIABLE newest_${field}
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()
execute_process(COMMAND date -u -d @${newest_Timestamp} +%F OUTPUT_VARIABLE release_date OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND dpkg-deb --field ${deb} Maintainer OUTPUT_VARIABLE maintainer OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT newest_Version STREQUAL DEB_VERSION OR NOT newest_Maintainer STREQUAL maintainer)
  fail("the newest changelog entry is ${newest_Version} by ${newest_Maintainer}, not ${DEB_VERSION} by ${maintainer}")
endif()
read_gzip(${root}/usr/share/man/man1/zeko.1.gz manual)
if(NOT manual MATCHES "^\\.TH ZEKO 1 \"${release_date}\" ")
  string(REGEX MATCH "^[^\n]*" head "${manual}")
  fail("the manual page does not bear the date ${release_date}: ${head}")
endif()
file(READ ${root}/usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml metainfo)
string(FIND "${metainfo}" "<release version=\"${DEB_VERSION}\" date=\"${release_date}\"/>" release)
if(release EQUAL -1)
  fail("the AppStream entry names no release ${DEB_VERSION} of ${release_date}")
endif()

# Built again, later, the package is the same.
build_package(${OUT}/again)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${deb} ${OUT}/again/zeko_${DEB_VERSION}_${DEB_ARCH}.deb
                RESULT_VARIABLE differs)
if(differs)
  fail("a second build of the package differs from the first (diffoscope shows how): ${OUT}/again")
endif()

find_program(LINTIAN lintian REQUIRED)
execute_process(COMMAND ${LINTIAN} --display-info --pedantic --fail-on error,warning,info,pedantic --tag-display-limit 0 ${deb}
                RESULT_VARIABLE errors OUTPUT_VARIABLE said ERROR_VARIABLE said)
message(STATUS "lintian: ${said}")
if(NOT errors EQUAL 0 OR said MATCHES "(^|\n)[EWIPX]: ")
  fail("lintian finds something in the package: ${said}")
endif()

end_of_checks("the package")
