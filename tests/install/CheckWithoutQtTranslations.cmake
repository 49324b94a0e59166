# The program where Qt's translations are missing, as on a system without
# qt6-translations-l10n, which the package only recommends: the folder Qt names for
# them (QTPATHS) covered by an empty one in a mount namespace of this test's own,
# and there the end-to-end tests TESTS (of the program's start and its Czech texts)
# run by E2E. Without the rights to make the namespace the test is skipped.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${QTPATHS} --query QT_INSTALL_TRANSLATIONS OUTPUT_VARIABLE folder
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed OR NOT IS_DIRECTORY "${folder}")
  message(FATAL_ERROR "qtpaths names no folder of Qt's translations: '${folder}'")
endif()

# The command after the folder runs with the folder empty, or not at all.
set(hidden unshare --mount --propagation private
    sh -c "mount -t tmpfs zeko-no-translations \"$0\" && ! test -e \"$0/qtbase_cs.qm\" && exec \"$@\"" ${folder})
execute_process(COMMAND ${hidden} true RESULT_VARIABLE cannot ERROR_VARIABLE why)
if(cannot)
  message(STATUS "SKIPPED: no mount namespace with Qt's translations hidden: ${why}")
  return()
endif()

list(LENGTH TESTS expected)
list(JOIN TESTS ":" filter)
execute_process(COMMAND ${hidden} ${E2E} --gtest_filter=${filter}
                RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
message("${said}")
if(failed)
  message(FATAL_ERROR "the program's tests fail without Qt's translations")
endif()
if(NOT said MATCHES "\\[==========\\] ${expected} tests? from [0-9]+ test suites? ran")
  message(FATAL_ERROR "not all ${expected} tests ran: ${TESTS}")
endif()
