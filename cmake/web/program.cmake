# The browser program: mission120.js, mission120.wasm and mission120.data (content/ and the fonts)
# beside our own page, index.html and page.js, in the build folder. emcc writes no HTML of its own.
file(GLOB WEB_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(mission120 ${WEB_SRC})
target_link_libraries(mission120 PRIVATE app_window)
set(M120_WEB_FONTS /usr/share/fonts/truetype/dejavu)
set(M120_WEB_DISPLAY_FONT /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf)
set(M120_WEB_EXPORTS _main _m120_touch _m120_run_line _m120_rect _m120_position)
list(JOIN M120_WEB_EXPORTS "," M120_WEB_EXPORTS)
target_link_options(mission120 PRIVATE
  -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal -sFETCH=1 -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=${M120_WEB_EXPORTS} -sEXPORTED_RUNTIME_METHODS=ccall,FS,IDBFS,UTF8ToString
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${M120_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${M120_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${M120_WEB_DISPLAY_FONT}@/fonts/LeagueSpartan-Bold.otf")
set_target_properties(mission120 PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The data file follows the content: any change to content/ links again.
file(GLOB_RECURSE M120_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET mission120 APPEND PROPERTY LINK_DEPENDS ${M120_WEB_CONTENT})
set(M120_WEB_PAGE)
foreach(page index.html page.js)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/src/app/web/${page} ${CMAKE_BINARY_DIR}/${page}
    DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/${page})
  list(APPEND M120_WEB_PAGE ${CMAKE_BINARY_DIR}/${page})
endforeach()
add_custom_target(web_page ALL DEPENDS ${M120_WEB_PAGE})
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/web/CMakeLists.txt)
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/web ${CMAKE_BINARY_DIR}/tests)
endif()
