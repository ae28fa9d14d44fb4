# Window runs of the levels: scripts in window/ play in a real window on a virtual X display, driven
# by keys as a player would, saving their pictures in the build folder's screenshots/. They check what
# the keys and the mouse do, not the look (the screenshot runs in tests/render do), so they draw at the
# low graphics quality: a fifth of the software renderer's work.
include(${CMAKE_CURRENT_LIST_DIR}/../support/virtual_display.cmake)
file(GLOB M120_LEVEL_WINDOW_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/window/*.play)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
foreach(script ${M120_LEVEL_WINDOW_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  if(M120_XVFB_RUN)
    add_test(NAME window/${name}
      COMMAND ${M120_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:mission120> --window --quality low
              --scenario ${script})
  else()
    add_test(NAME window/${name} COMMAND sh -c "echo 'Xvfb is missing: run scripts/setup'; exit 1")
  endif()
  # Sanitizer builds: Mesa's software driver keeps allocations past exit that read as leaks; the
  # headless tests check the game's own memory. The software driver draws every textured surface on
  # the CPU, so a long run on a loaded machine gets five minutes. Each run has a display of its own
  # (Xvfb picks a free one: tests/support/virtual_display.sh), so they run side by side; as the longest runs of the suite
  # they start first (COST).
  set_tests_properties(window/${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0" COST 50 TIMEOUT 300)
endforeach()

# The same in a window held upright, as a phone in portrait: scripts in portrait/ at 720×1280.
file(GLOB M120_LEVEL_PORTRAIT_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/portrait/*.play)
foreach(script ${M120_LEVEL_PORTRAIT_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  if(M120_XVFB_RUN)
    add_test(NAME window/${name}
      COMMAND ${M120_XVFB_RUN} -a -s "-screen 0 720x1280x24" $<TARGET_FILE:mission120> --window --size 720 1280
              --scenario ${script})
  else()
    add_test(NAME window/${name} COMMAND sh -c "echo 'Xvfb is missing: run scripts/setup'; exit 1")
  endif()
  set_tests_properties(window/${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0" RESOURCE_LOCK virtual-display TIMEOUT 300)
endforeach()

# The committed level scenes, clips and goal scenarios are what their generators write.
find_program(M120_PYTHON python3 REQUIRED)
add_test(NAME levels/generated_files COMMAND ${M120_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/generated_files_test.py)
