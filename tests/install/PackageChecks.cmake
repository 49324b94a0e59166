# What the tests of the package share: making the package of the build BUILD_DIR, as
# scripts/package does from a release build (the build's cpack config
# CPACK_VERSION_FILE names its version), and reading its version and changelog.

# A build of sources without their history makes no package (its version would not
# tell it from another build): the test that needs one is skipped.
macro(skip_without_history)
  file(READ ${CPACK_VERSION_FILE} cpack_version)
  if(cpack_version MATCHES "without the history of its sources")
    message(STATUS "SKIPPED: the build has no history of its sources, so no package")
    return()
  endif()
endmacro()

# cpack into `folder` under `umask`, with the date the package gives its files itself
# (none from outside) and any further cpack arguments; the package's file into `out`.
function(build_package folder umask out)
  file(REMOVE_RECURSE ${folder})
  execute_process(COMMAND sh -c "umask ${umask} && exec \"$@\"" sh ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH
                          cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${folder} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  file(GLOB debs ${folder}/zeko_*.deb)
  list(LENGTH debs count)
  if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made no package in ${folder}: ${said}")
  endif()
  set(${out} ${debs} PARENT_SCOPE)
endfunction()

# A field of the package's control file.
function(package_field deb field out)
  execute_process(COMMAND dpkg-deb --field ${deb} ${field} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A field of the newest entry of a changelog.
function(changelog_field file field out)
  execute_process(COMMAND dpkg-parsechangelog -l ${file} -S ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Whether dpkg sorts the version `lower` before `higher` (fail() of Faults.cmake
# says when not).
function(check_order lower higher)
  execute_process(COMMAND dpkg --compare-versions ${lower} lt ${higher} RESULT_VARIABLE wrong)
  if(wrong)
    fail("${lower} does not sort before ${higher}")
  endif()
endfunction()
