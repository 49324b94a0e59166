# The compiler and linker flags a Debian package is built with, from
# dpkg-buildflags: fortified string and memory functions, the stack protector,
# read-only relocations bound at start (relro, bindnow), format strings checked.
# Every optimised build takes them, so the tests run the code as it is shipped;
# not a Debug build (fortification needs the optimiser), nor the sanitizer or
# fuzzing builds, which bring checks of their own. The build type's flags come
# after these and keep their optimisation level.
#
# A Release build (scripts/package) also maps the checkout's path to "." in what
# the compiler writes, so that a package built in another folder is the same, byte
# for byte; the other builds keep their paths for the debugger (and the compiler
# cache keeps serving every worktree alike).
if(ZEKO_SANITIZE OR ZEKO_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  return()
endif()
find_program(ZEKO_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ZEKO_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags (dpkg-dev) is missing: the build is not hardened as a package is")
  return()
endif()

set(maint_options "hardening=+all")
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  string(APPEND maint_options " reproducible=-fixfilepath,-fixdebugpath")
endif()
function(zeko_dpkg_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}" DEB_BUILD_PATH=${PROJECT_SOURCE_DIR}
            ${ZEKO_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

zeko_dpkg_buildflags(CPPFLAGS cppflags)
zeko_dpkg_buildflags(CFLAGS cflags)
zeko_dpkg_buildflags(CXXFLAGS cxxflags)
zeko_dpkg_buildflags(LDFLAGS ldflags)
# Before the flags given to CMake, which so still have the last word.
set(CMAKE_C_FLAGS "${cppflags} ${cflags} ${CMAKE_C_FLAGS}")
set(CMAKE_CXX_FLAGS "${cppflags} ${cxxflags} ${CMAKE_CXX_FLAGS}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS "${ldflags} ${CMAKE_${kind}_LINKER_FLAGS}")
endforeach()
message(STATUS "Flags from dpkg-buildflags (${maint_options}): ${cppflags} ${cxxflags} ${ldflags}")
