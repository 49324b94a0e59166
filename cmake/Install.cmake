# What `cmake --install` puts in place: the program, its desktop entry and its icon
# at the sizes of the icon theme, so that it starts from the desktop's menu, and its
# AppStream entry, which software centres show.
include(GNUInstallDirs)

set(ZEKO_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(zeko_icon_sizes 16 24 32 48 64 128 256)
set(zeko_icons)
foreach(size IN LISTS zeko_icon_sizes)
  list(APPEND zeko_icons ${ZEKO_ICON_DIR}/hicolor/${size}x${size}/apps/zeko.png)
endforeach()
add_custom_command(OUTPUT ${zeko_icons}
  COMMAND iconpic ${ZEKO_ICON_DIR}
  DEPENDS iconpic
  COMMENT "Drawing the program's icon")
add_custom_target(zeko_icons ALL DEPENDS ${zeko_icons})

if(TARGET zeko)
  install(TARGETS zeko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Stripped (`cmake --install --strip`, and so in the package) as Debian strips a
  # program: also without the sections .comment and .note, which only name the
  # compiler.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zeko\"
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"strip failed on bin/zeko\")
      endif()
    endif()")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/app/zeko.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZEKO_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Every release of the changelog, newest first.
set(ZEKO_METAINFO_RELEASES)
foreach(release IN LISTS ZEKO_RELEASES)
  string(REPLACE " " ";" release "${release}")
  list(GET release 0 version)
  list(GET release 1 date)
  list(APPEND ZEKO_METAINFO_RELEASES "    <release version=\"${version}\" date=\"${date}\"/>")
endforeach()
list(JOIN ZEKO_METAINFO_RELEASES "\n" ZEKO_METAINFO_RELEASES)
string(REGEX REPLACE "^[-0-9, ]+" "" ZEKO_DEVELOPER "${ZEKO_COPYRIGHT}")
set(ZEKO_METAINFO ${CMAKE_BINARY_DIR}/metainfo/${ZEKO_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/app/zeko.metainfo.xml.in ${ZEKO_METAINFO} @ONLY)
install(FILES ${ZEKO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
