# The desktop release: an install into a temporary prefix, the Debian packages under lintian and the
# validators, and the manual page against the options the game takes.
set(M120_RELEASE_TEST ${CMAKE_CURRENT_LIST_DIR}/release_test.sh)
set(M120_RELEASE_SCENARIO ${CMAKE_SOURCE_DIR}/tests/scenarios/menu_credits.play)
add_test(NAME release/install COMMAND ${M120_RELEASE_TEST} install ${CMAKE_BINARY_DIR} ${M120_RELEASE_SCENARIO})
add_test(NAME release/deb COMMAND ${M120_RELEASE_TEST} deb ${CMAKE_BINARY_DIR} ${M120_RELEASE_SCENARIO})
add_test(NAME release/manpage COMMAND ${M120_RELEASE_TEST} manpage $<TARGET_FILE:mission120>
         ${CMAKE_SOURCE_DIR}/packaging/mission120.6)
# The window's icon, read off the virtual display as a desktop would.
include(${CMAKE_CURRENT_LIST_DIR}/../support/virtual_display.cmake)
if(M120_XVFB_RUN)
  add_test(NAME window/window_icon COMMAND ${M120_XVFB_RUN} -a ${CMAKE_CURRENT_LIST_DIR}/window_icon_test.sh
           $<TARGET_FILE:mission120>)
  set_tests_properties(window/window_icon PROPERTIES ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0"
                       TIMEOUT 300)
endif()
