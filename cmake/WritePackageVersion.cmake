# The package version of a build, written by every build (the target
# zeko_package_version) into three files, each only when its text changes, so that a
# build with no new commit builds nothing again:
#   HEADER     ZEKO_PACKAGE_VERSION, which `zeko --version` shows;
#   CHANGELOG  the package's changelog: the kept one (KEPT_CHANGELOG) under an entry
#              of this build, so that nobody edits the kept one for every commit;
#   CPACK      cpack's project config: the version, the package's file name and the
#              date of its files (the build's entry's).
#
# The version is the release's (RELEASE_VERSION, 0.90~beta14) with the build's
# revision after it, 0.90~beta14+r<n>: n is the number of commits in the history of
# the checkout's HEAD, which grows with every commit and is the same in every clone,
# and "+" sorts it after the release and before the next one (0.90~beta15, 0.90).
# The entry's date is that of the commit. A tree without its history (unpacked from
# a tarball, without .git, or a shallow clone, which counts too few commits) takes n
# from REVISION (ZEKO_REVISION, given by whoever made the tarball) and the release's
# date; without it n is 0, and cpack refuses to make a package of the build, which
# could not be told from another.
#
#   cmake -DSOURCE_DIR=... -DGIT=... -DREVISION=... -DPROGRAM_VERSION=0.90beta14
#         -DRELEASE_VERSION=0.90~beta14 -DRELEASE_EPOCH=... -DMAINTAINER=... -DARCH=amd64
#         -DKEPT_CHANGELOG=... -DHEADER=... -DCHANGELOG=... -DCPACK=... -P WritePackageVersion.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/EpochDate.cmake)

function(run_git out)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" ${ARGN} OUTPUT_VARIABLE said ERROR_VARIABLE error
                  RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "git ${ARGN} failed in ${SOURCE_DIR}: ${error}")
  endif()
  set(${out} "${said}" PARENT_SCOPE)
endfunction()

function(write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} before)
    if(before STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()

# Only the checkout's own history: a tarball unpacked inside another repository
# is not that repository's commit.
set(revision "")
if(EXISTS ${SOURCE_DIR}/.git)
  if(NOT GIT)
    message(FATAL_ERROR "${SOURCE_DIR} is a git checkout, but git is missing: it numbers the build")
  endif()
  run_git(shallow rev-parse --is-shallow-repository)
  if(shallow STREQUAL "false")
    run_git(revision rev-list --count HEAD)
    run_git(commit log -1 --format=%H%n%ct HEAD)
    string(REPLACE "\n" ";" commit "${commit}")
    list(GET commit 0 hash)
    list(GET commit 1 epoch)
    string(SUBSTRING ${hash} 0 12 hash)
    set(change "Build ${revision} of ZEKO ${PROGRAM_VERSION}, commit ${hash}.")
  endif()
endif()
if(revision STREQUAL "")
  set(epoch ${RELEASE_EPOCH})
  if(REVISION MATCHES "^[1-9][0-9]*$")
    set(revision ${REVISION})
    set(change "Build ${revision} of ZEKO ${PROGRAM_VERSION}.")
  elseif(NOT REVISION STREQUAL "")
    message(FATAL_ERROR "ZEKO_REVISION is '${REVISION}', not a number of commits")
  else()
    set(revision 0)
    set(change "A build of ZEKO ${PROGRAM_VERSION} without the history of its sources:\n    its place among the builds is not known.")
  endif()
endif()
set(version ${RELEASE_VERSION}+r${revision})
# As a changelog entry bears it (RFC 2822).
zeko_epoch_date(${epoch} "%a, %d %b %Y %H:%M:%S +0000" date)

write_if_changed(${HEADER} "// The package version of this build (cmake/WritePackageVersion.cmake).
#pragma once
#define ZEKO_PACKAGE_VERSION \"${version}\"
")

file(READ ${KEPT_CHANGELOG} kept)
write_if_changed(${CHANGELOG} "zeko (${version}) unstable; urgency=medium

  * ${change}

 -- ${MAINTAINER}  ${date}

${kept}")

set(cpack "# This build's package (cmake/WritePackageVersion.cmake); a SOURCE_DATE_EPOCH
# given to cpack has the last word on the date of its files.
set(CPACK_PACKAGE_VERSION ${version})
set(CPACK_DEBIAN_FILE_NAME zeko_${version}_${ARCH}.deb)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
")
if(revision EQUAL 0)
  string(APPEND cpack "message(FATAL_ERROR \"No package of a build without the history of its sources: its version would \"
                    \"not tell it from another build. Give the number of commits of its sources to the build \"
                    \"(-DZEKO_REVISION=<git rev-list --count HEAD>).\")
")
endif()
write_if_changed(${CPACK} "${cpack}")
