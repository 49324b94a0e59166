# The package version each state of the sources gives its build (WRITER, run as the
# build runs it), in a scratch repository of the test's own: a commit, then the next,
# each a revision higher, sorting after the one before it and the release and before
# the next release, its changelog entry dated as its commit on top of the kept
# CHANGELOG; a build without a new commit writes nothing again. A shallow clone, a
# tree without .git and a tree unpacked inside another repository are sources without
# their history: revision 0, of which cpack makes no package, or ZEKO_REVISION.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/Faults.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PackageChecks.cmake)

file(REMOVE_RECURSE ${OUT})
set(repo ${OUT}/repo)
file(MAKE_DIRECTORY ${repo})
# Git as nobody has set it up, with commits of fixed dates.
set(ENV{GIT_CONFIG_GLOBAL} /dev/null)
set(ENV{GIT_CONFIG_NOSYSTEM} 1)
function(git dir)
  execute_process(COMMAND ${GIT} -C ${dir} -c user.name=Test -c user.email=test@example.org ${ARGN}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "git ${ARGN}: ${error}")
  endif()
endfunction()
# A commit of the scratch repository at the time `epoch` (seconds).
function(commit epoch)
  set(ENV{GIT_AUTHOR_DATE} "@${epoch} +0000")
  set(ENV{GIT_COMMITTER_DATE} "@${epoch} +0000")
  file(APPEND ${repo}/sources.txt "${epoch}\n")
  git(${repo} add sources.txt)
  git(${repo} commit -q -m "Change at ${epoch}")
endfunction()

# The build of `sources` (with the REVISION given, if any) into `folder`: its
# version into `out`, its files there.
function(build_version sources folder out)
  cmake_parse_arguments(B "" "REVISION" "" ${ARGN})
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${sources} -DGIT=${GIT} -DREVISION=${B_REVISION}
                          -DPROGRAM_VERSION=${PROGRAM_VERSION} -DRELEASE_VERSION=${RELEASE_VERSION}
                          -DRELEASE_EPOCH=${RELEASE_EPOCH} -DMAINTAINER=${MAINTAINER} -DARCH=${DEB_ARCH}
                          -DKEPT_CHANGELOG=${CHANGELOG} -DHEADER=${folder}/PackageVersion.h
                          -DCHANGELOG=${folder}/changelog -DCPACK=${folder}/CPackPackageVersion.cmake -P ${WRITER}
                  RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "the build's version of ${sources} is not written: ${error}")
  endif()
  file(READ ${folder}/PackageVersion.h header)
  if(NOT header MATCHES "\n#define ZEKO_PACKAGE_VERSION \"([^\"]+)\"\n")
    message(FATAL_ERROR "${folder}/PackageVersion.h names no version: ${header}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# What a build of `version`, dated `epoch`, has written into `folder`: the changelog's
# entry of it, signed, its text `change`, on the kept changelog; cpack's version,
# file name and date.
function(check_build folder version epoch change)
  file(READ ${folder}/changelog changelog)
  file(READ ${CHANGELOG} kept)
  foreach(field Version Maintainer Timestamp Changes)
    changelog_field(${folder}/changelog ${field} ${field})
  endforeach()
  string(FIND "${Changes}" "\n  * ${change}" named)
  if(NOT Version STREQUAL version OR NOT Maintainer STREQUAL MAINTAINER OR NOT Timestamp STREQUAL epoch
     OR named EQUAL -1)
    fail("${folder}/changelog begins with ${Version} by ${Maintainer} of ${Timestamp}: ${Changes}; "
         "not ${version} by ${MAINTAINER} of ${epoch}: ${change}")
  endif()
  string(LENGTH "${changelog}" length)
  string(LENGTH "\n\n${kept}" kept_length)
  math(EXPR kept_at "${length} - ${kept_length}")
  string(SUBSTRING "${changelog}" ${kept_at} -1 tail)
  if(NOT tail STREQUAL "\n\n${kept}")
    fail("${folder}/changelog does not end in the kept changelog")
  endif()
  # cpack's part, of a build it packages.
  if(version MATCHES "\\+r0$")
    return()
  endif()
  file(WRITE ${folder}/cpack.cmake "include(${folder}/CPackPackageVersion.cmake)
message(\"\${CPACK_PACKAGE_VERSION} \${CPACK_DEBIAN_FILE_NAME} \$ENV{SOURCE_DATE_EPOCH}\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH ${CMAKE_COMMAND} -P cpack.cmake
                  WORKING_DIRECTORY ${folder} ERROR_VARIABLE given ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT given STREQUAL "${version} zeko_${version}_${DEB_ARCH}.deb ${epoch}")
    fail("cpack is given '${given}', not ${version} as zeko_${version}_${DEB_ARCH}.deb of ${epoch}")
  endif()
endfunction()

# A new commit at `epoch`, the `revision`-th: its build's version into `out`, its
# files into `folder`.
function(check_commit epoch revision folder out)
  commit(${epoch})
  execute_process(COMMAND ${GIT} -C ${repo} rev-parse HEAD OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(SUBSTRING ${hash} 0 12 hash)
  build_version(${repo} ${folder} version)
  if(NOT version STREQUAL "${RELEASE_VERSION}+r${revision}")
    fail("the build of commit ${revision} is ${version}, not ${RELEASE_VERSION}+r${revision}")
  endif()
  check_build(${folder} ${version} ${epoch} "Build ${revision} of ZEKO ${PROGRAM_VERSION}, commit ${hash}.")
  set(${out} ${version} PARENT_SCOPE)
endfunction()

git(${repo} init -q)
check_commit(1798797600 1 ${OUT}/first first)

# Built again without a new commit: nothing written again, so nothing is compiled
# or linked again.
set(written ${OUT}/first/PackageVersion.h ${OUT}/first/changelog ${OUT}/first/CPackPackageVersion.cmake)
execute_process(COMMAND touch -d 2001-01-01T00:00:00Z ${written})
build_version(${repo} ${OUT}/first again)
foreach(file IN LISTS written)
  file(TIMESTAMP ${file} when "%Y" UTC)
  if(NOT when STREQUAL "2001")
    fail("${file} is written again by a build without a new commit")
  endif()
endforeach()

check_commit(1798884000 2 ${OUT}/second second)
# After the release and the commit before, before the next release; the revision
# sorts as a number.
string(REPLACE "beta14" "beta15" next_beta ${RELEASE_VERSION})
string(REGEX REPLACE "~.*" "" next_release ${RELEASE_VERSION})
check_order(${RELEASE_VERSION} ${first})
check_order(${first} ${second})
check_order(${second} ${next_beta})
check_order(${second} ${next_release})
check_order(${RELEASE_VERSION}+r9 ${RELEASE_VERSION}+r10)
check_order(${RELEASE_VERSION}+r999 ${next_beta}+r1)

# Sources without their history: a shallow clone (which counts one commit), a tree
# without .git and one unpacked inside another repository. Their build is numbered
# 0 and dated by the release, and cpack refuses to package it; ZEKO_REVISION numbers it.
execute_process(COMMAND ${GIT} clone -q --depth 1 file://${repo} ${OUT}/shallow RESULT_VARIABLE failed)
file(MAKE_DIRECTORY ${OUT}/tarball ${repo}/unpacked)
file(WRITE ${OUT}/tarball/sources.txt "")
file(WRITE ${repo}/unpacked/sources.txt "")
if(failed)
  fail("no shallow clone of ${repo}")
endif()
foreach(sources shallow tarball repo/unpacked)
  string(REPLACE "/" "-" name ${sources})
  build_version(${OUT}/${sources} ${OUT}/${name} unknown)
  if(NOT unknown STREQUAL "${RELEASE_VERSION}+r0")
    fail("the build of ${sources} is ${unknown}, not ${RELEASE_VERSION}+r0")
  endif()
  check_build(${OUT}/${name} ${unknown} ${RELEASE_EPOCH}
              "A build of ZEKO ${PROGRAM_VERSION} without the history of its sources:")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${OUT}/${name}/CPackPackageVersion.cmake
                  RESULT_VARIABLE refused ERROR_VARIABLE said)
  if(NOT refused OR NOT said MATCHES "No package of a build without the history of its sources")
    fail("cpack is not kept from packaging the build of ${sources}: ${said}")
  endif()
  build_version(${OUT}/${sources} ${OUT}/${name}-given given REVISION 57)
  if(NOT given STREQUAL "${RELEASE_VERSION}+r57")
    fail("the build of ${sources} given ZEKO_REVISION 57 is ${given}")
  endif()
  check_build(${OUT}/${name}-given ${given} ${RELEASE_EPOCH} "Build 57 of ZEKO ${PROGRAM_VERSION}.")
endforeach()

end_of_checks("the build's version")
