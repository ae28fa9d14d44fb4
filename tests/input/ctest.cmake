# The window with a player's own gamepad mappings, on a virtual X display. The run's config folder is
# a copy in the build folder: the sound server writes there too.
include(${CMAKE_CURRENT_LIST_DIR}/../support/virtual_display.cmake)
set(M120_PAD_CONFIG ${CMAKE_BINARY_DIR}/gamepad-config)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/config/mission120 DESTINATION ${M120_PAD_CONFIG})
if(M120_XVFB_RUN)
  add_test(NAME window/gamepad_mappings
    COMMAND ${M120_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:mission120> --window
            --scenario ${CMAKE_CURRENT_LIST_DIR}/gamepad_mappings.play)
else()
  add_test(NAME window/gamepad_mappings COMMAND sh -c "echo 'Xvfb is missing: run scripts/setup'; exit 1")
endif()
set_tests_properties(window/gamepad_mappings PROPERTIES
  ENVIRONMENT "XDG_CONFIG_HOME=${M120_PAD_CONFIG};LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0"
  COST 50 TIMEOUT 300)
