# Installs the build into PREFIX and checks the layout: the program, executable; the
# desktop entry, valid, starting the program by its name with its icon; the icon at
# every size of the theme, as a PNG of that size; the AppStream entry, valid, with
# the desktop entry it launches.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Faults.cmake)

if(NOT EXISTS ${PREFIX}/bin/zeko)
  fail("bin/zeko is missing")
else()
  file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PREFIX}/bin/zeko RESOLVED_DEPENDENCIES_VAR libs
       UNRESOLVED_DEPENDENCIES_VAR missing)
  if(missing)
    fail("bin/zeko needs libraries that are not found: ${missing}")
  endif()
  execute_process(COMMAND test -x ${PREFIX}/bin/zeko RESULT_VARIABLE notExecutable)
  if(notExecutable)
    fail("bin/zeko is not executable")
  endif()
endif()

set(entry ${PREFIX}/share/applications/zeko.desktop)
if(NOT EXISTS ${entry})
  fail("share/applications/zeko.desktop is missing")
else()
  file(STRINGS ${entry} lines)
  foreach(expected "Exec=zeko" "Icon=zeko" "Type=Application" "Name=ZEKO")
    if(NOT expected IN_LIST lines)
      fail("zeko.desktop lacks the line ${expected}")
    endif()
  endforeach()
  find_program(VALIDATE desktop-file-validate REQUIRED)
  execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE invalid OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(invalid OR said)
    fail("desktop-file-validate: ${said}")
  endif()
endif()

foreach(size 16 24 32 48 64 128 256)
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/zeko.png)
  if(NOT EXISTS ${icon})
    fail("the ${size}x${size} icon is missing")
    continue()
  endif()
  # The PNG header: signature, then the IHDR chunk with width and height.
  file(READ ${icon} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 32 16 dimensions)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${dimensions}" 0 8 w)
  string(SUBSTRING "${dimensions}" 8 8 h)
  math(EXPR width "0x${w}")
  math(EXPR height "0x${h}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    fail("the ${size}x${size} icon is no PNG of that size (${width}x${height})")
  endif()
endforeach()

# Without the network: its home page and screenshot are not fetched.
file(GLOB metainfo ${PREFIX}/share/metainfo/*.metainfo.xml)
if(NOT metainfo)
  fail("share/metainfo holds no AppStream entry")
else()
  find_program(APPSTREAMCLI appstreamcli REQUIRED)
  execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic ${PREFIX}
                  RESULT_VARIABLE invalid OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(invalid OR said MATCHES "(^|\n) *[EWIP]: ")
    fail("appstreamcli validate-tree: ${said}")
  endif()
endif()

end_of_checks("the installed layout")
