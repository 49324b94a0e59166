# The modes of the package, whatever the umask of whoever builds it, so that the
# package is the same under any (under 077 the folders the install makes were 0700,
# closed to everybody but root once installed). cpack runs this script twice:
# - before it packs the files (CPACK_PRE_BUILD_SCRIPTS): every folder 0755, the
#   programs of usr/bin 0755 and every other file 0644;
# - after it has made the package (CPACK_POST_BUILD_SCRIPTS, CPACK_PACKAGE_FILES
#   set): the members of the .deb, an ar archive, bear the modes their files had on
#   the disk; each gets 0644, as dpkg-deb gives them.
if(NOT DEFINED CPACK_PACKAGE_FILES)
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  if(NOT IS_DIRECTORY "${root}")
    message(FATAL_ERROR "cpack names no folder of the package's files: '${root}'")
  endif()
  set(open_to_all OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
  foreach(entry IN LISTS entries ITEMS "${root}")
    if(IS_SYMLINK "${entry}")
      continue()
    elseif(IS_DIRECTORY "${entry}" OR entry MATCHES "/usr/bin/[^/]+$")
      file(CHMOD "${entry}" PERMISSIONS ${open_to_all})
    else()
      file(CHMOD "${entry}" PERMISSIONS ${readable})
    endif()
  endforeach()
  return()
endif()

# An ar archive: "!<arch>\n", then each member a header of 60 characters (its name
# 16, date 12, owner 6, group 6, mode 8 in octal, size 10, "`\n") and its data,
# padded to an even length.
set(ar_magic_length 8)
set(header_length 60)
set(mode_at 40)
set(size_at 48)
set(size_length 10)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE "${deb}" deb_size)
  set(offset ${ar_magic_length})
  while(offset LESS deb_size)
    file(READ "${deb}" header OFFSET ${offset} LIMIT ${header_length})
    string(SUBSTRING "${header}" ${size_at} ${size_length} member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb} has no ar member at byte ${offset}")
    endif()
    math(EXPR mode_offset "${offset} + ${mode_at}")
    execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=\"$1\" conv=notrunc status=none"
                            "${deb}" ${mode_offset}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "the mode of a member of ${deb} cannot be set")
    endif()
    math(EXPR offset "${offset} + ${header_length} + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
