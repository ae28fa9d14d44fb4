# Screenshot runs: every script in screens/ plays in a real window on a virtual X display (Xvfb with
# Mesa's software OpenGL) at the high quality with the full look a graphics card draws (4× multisampling,
# which a software renderer otherwise leaves out; the low quality is its default), saving its pictures in
# the build folder's screenshots/. A folder NAME.content beside NAME.play is that script's content folder
# (its sprites); the others use the game's. A file NAME.args beside it holds more options for the game
# (`--quality low`).
include(${CMAKE_CURRENT_LIST_DIR}/../support/virtual_display.cmake)
file(GLOB M120_SCREEN_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/screens/*.play)
set(M120_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
file(MAKE_DIRECTORY ${M120_SCREENSHOT_DIR})
foreach(script ${M120_SCREEN_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  set(content_args "")
  if(IS_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/screens/${name}.content)
    set(content_args --content ${CMAKE_CURRENT_LIST_DIR}/screens/${name}.content)
  endif()
  set(quality_args --quality high)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/screens/${name}.args)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/screens/${name}.args)
    file(READ ${CMAKE_CURRENT_LIST_DIR}/screens/${name}.args extra_args)
    separate_arguments(extra_args UNIX_COMMAND "${extra_args}")
    list(APPEND content_args ${extra_args})
    if("--quality" IN_LIST extra_args)
      set(quality_args)
    endif()
  endif()
  if(M120_XVFB_RUN)
    add_test(NAME screenshot/${name}
      COMMAND ${M120_XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:mission120> --window --samples 4
              ${quality_args} --scenario ${script} ${content_args})
  else()
    add_test(NAME screenshot/${name} COMMAND sh -c "echo 'Xvfb is missing: run scripts/setup'; exit 1")
  endif()
  # Each frame drawn draws the shadow map and four samples a pixel on the CPU, so the longer scripts
  # draw one frame in ten (`draw every 10`) and every frame whose picture they read.
  # Sanitizer builds: Mesa's software driver keeps allocations past exit that read as leaks; the
  # headless tests check the game's own memory. Each run has a display of its own (Xvfb picks a free
  # one: tests/support/virtual_display.sh), so they run side by side, and as the longest runs of the suite they start first (COST).
  set_tests_properties(screenshot/${name} PROPERTIES WORKING_DIRECTORY ${M120_SCREENSHOT_DIR}
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0" COST 100 TIMEOUT 300)
endforeach()

# A screenshot onto a full disk says why and exits 1, leaving no partial file.
if(M120_XVFB_RUN)
  add_test(NAME window/screenshot_disk_full
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/screenshot_disk_full.sh $<TARGET_FILE:mission120>)
  set_tests_properties(window/screenshot_disk_full PROPERTIES
    ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1;ASAN_OPTIONS=detect_leaks=0" RESOURCE_LOCK virtual-display TIMEOUT 300)
endif()

# Every shader of the window face compiles as GLSL 3.30 and as the browser's GLSL ES 3.00.
find_program(M120_GLSLANG glslangValidator)
if(M120_GLSLANG)
  add_test(NAME render/glsl COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/glsl_test.py ${CMAKE_SOURCE_DIR}/src)
else()
  add_test(NAME render/glsl COMMAND sh -c "echo 'glslangValidator is missing: run scripts/setup'; exit 1")
endif()
