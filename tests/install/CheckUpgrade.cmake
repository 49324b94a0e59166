# The package of this build and that of the next commit, unpacked over each other by
# dpkg in a scratch root, as apt installs them: the next one as an upgrade of this
# one, and this one again as a downgrade. The next commit is one more in a clone of
# the sources (SOURCE_DIR, sharing their objects), whose version WRITER writes as
# the build does; its package is this build's files under that version.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/PackageChecks.cmake)
skip_without_history()
include(${CMAKE_CURRENT_LIST_DIR}/Faults.cmake)
file(REMOVE_RECURSE ${OUT})
build_package(${OUT}/this 022 this_deb)
package_field(${this_deb} Version this_version)

# The next commit: the same files once more, in a clone of the sources.
function(git out)
  execute_process(COMMAND ${GIT} -c user.name=Test -c user.email=test@example.org ${ARGN}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "git ${ARGN}: ${error}")
  endif()
  set(${out} "${said}" PARENT_SCOPE)
endfunction()
set(clone ${OUT}/next-sources)
git(head -C ${SOURCE_DIR} rev-parse HEAD)
git(ignored clone -q --shared --no-checkout ${SOURCE_DIR} ${clone})
git(next_commit -C ${clone} commit-tree --no-gpg-sign ${head}^{tree} -p ${head} -m "The next commit")
git(ignored -C ${clone} update-ref HEAD ${next_commit})
set(next_dir ${OUT}/next-version)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${clone} -DGIT=${GIT} -DPROGRAM_VERSION=${PROGRAM_VERSION}
                        -DRELEASE_VERSION=${RELEASE_VERSION} -DRELEASE_EPOCH=${RELEASE_EPOCH} -DMAINTAINER=${MAINTAINER}
                        -DARCH=${DEB_ARCH} -DKEPT_CHANGELOG=${CHANGELOG} -DHEADER=${next_dir}/PackageVersion.h
                        -DCHANGELOG=${next_dir}/changelog -DCPACK=${next_dir}/CPackPackageVersion.cmake -P ${WRITER}
                RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "the next commit's version is not written: ${error}")
endif()
build_package(${OUT}/next 022 next_deb -D CPACK_PROJECT_CONFIG_FILE=${next_dir}/CPackPackageVersion.cmake)
package_field(${next_deb} Version next_version)

# One revision more, sorting after this one.
string(REGEX REPLACE ".*\\+r" "" this_revision ${this_version})
math(EXPR next_revision "${this_revision} + 1")
if(NOT next_version STREQUAL "${RELEASE_VERSION}+r${next_revision}")
  fail("the next commit's package is ${next_version}, not ${RELEASE_VERSION}+r${next_revision}")
endif()
check_order(${this_version} ${next_version})

# dpkg of a scratch root: its own database and log, no maintainer scripts (the
# package has none), not necessarily as root.
set(root ${OUT}/root)
file(MAKE_DIRECTORY ${root}/var/lib/dpkg/updates ${root}/var/lib/dpkg/info)
file(TOUCH ${root}/var/lib/dpkg/status)
# Unpacks `deb` and expects the package at `version` then, and dpkg to say each of
# the regular expressions after it.
function(unpack deb version)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                          dpkg --root=${root} --log=${root}/dpkg.log --force-not-root --unpack ${deb}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
  execute_process(COMMAND dpkg-query --admindir=${root}/var/lib/dpkg --show --showformat=\${Version} zeko
                  OUTPUT_VARIABLE installed)
  if(failed OR NOT installed STREQUAL version)
    fail("dpkg unpacking ${deb} failed or left zeko at ${installed}, not ${version}: ${output}")
  endif()
  foreach(said IN LISTS ARGN)
    if(NOT output MATCHES "${said}")
      fail("dpkg unpacking ${deb} did not say ${said}: ${output}")
    endif()
  endforeach()
  if(NOT EXISTS ${root}/usr/bin/zeko)
    fail("dpkg unpacking ${deb} left no usr/bin/zeko")
  endif()
endfunction()
string(REPLACE "+" "\\+" this_pattern ${this_version})
string(REPLACE "+" "\\+" next_pattern ${next_version})
unpack(${this_deb} ${this_version} "Unpacking zeko \\(${this_pattern}\\) \\.\\.\\.")
unpack(${next_deb} ${next_version} "Unpacking zeko \\(${next_pattern}\\) over \\(${this_pattern}\\)")
file(READ ${root}/dpkg.log log)
if(log MATCHES "downgrad")
  fail("dpkg took the next commit's package for a downgrade: ${log}")
endif()
unpack(${this_deb} ${this_version} "warning: downgrading zeko from ${next_pattern} to ${this_pattern}"
       "Unpacking zeko \\(${this_pattern}\\) over \\(${next_pattern}\\)")

end_of_checks("the upgrade to the next commit's package")
