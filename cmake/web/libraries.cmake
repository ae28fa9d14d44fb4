# The libraries of the browser face, built with emcc. Header-only libraries come from their Debian
# packages (each folder is linked into one include folder of its own, so the emscripten sysroot never
# sees the rest of /usr/include). Bullet, pugixml, Dear ImGui and libjpeg-turbo are compiled from
# their Debian source packages, unpacked once by `apt-get source` into the build folder; only the
# parts the game links are built. GLFW, OpenAL, WebGL2 and fetch are emscripten's own.
set(M120_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${M120_WEB_INCLUDE})
foreach(header_dir nlohmann glm stb CLI)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${header_dir} ${M120_WEB_INCLUDE}/${header_dir} SYMBOLIC)
endforeach()

add_library(m120_headers INTERFACE)
# C++20 coroutines under their standard header name (cmake/web/include/coroutine says why).
target_include_directories(m120_headers SYSTEM INTERFACE ${M120_WEB_INCLUDE} ${CMAKE_SOURCE_DIR}/cmake/web/include)
add_library(nlohmann_json::nlohmann_json ALIAS m120_headers)
add_library(glm::glm ALIAS m120_headers)
add_library(CLI11::CLI11 ALIAS m120_headers)
# libstb: the headers, and the library Debian builds from them compiled here.
add_library(m120_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/libstb.cpp)
target_include_directories(m120_stb SYSTEM PUBLIC ${M120_WEB_INCLUDE}/stb)
target_compile_options(m120_stb PRIVATE -w -O2)
add_library(PkgConfig::STB ALIAS m120_stb)

# Debian source packages: NAME is unpacked into M120_DEBIAN_SRC/NAME-VERSION by apt-get source (which
# needs the deb-src entries `scripts/setup web` adds).
set(M120_DEBIAN_SRC ${CMAKE_BINARY_DIR}/debian-src CACHE PATH "Where apt-get source unpacks the web face's libraries")
function(m120_debian_source name out)
  file(GLOB found LIST_DIRECTORIES true ${M120_DEBIAN_SRC}/${name}-[0-9]*)
  list(FILTER found EXCLUDE REGEX "\\.(dsc|tar\\..*|diff\\..*)$")
  if(NOT found)
    file(MAKE_DIRECTORY ${M120_DEBIAN_SRC})
    message(STATUS "apt-get source ${name}")
    execute_process(COMMAND apt-get source -qq ${name} WORKING_DIRECTORY ${M120_DEBIAN_SRC}
                    RESULT_VARIABLE rc OUTPUT_QUIET)
    file(GLOB found LIST_DIRECTORIES true ${M120_DEBIAN_SRC}/${name}-[0-9]*)
    list(FILTER found EXCLUDE REGEX "\\.(dsc|tar\\..*|diff\\..*)$")
    if(NOT rc EQUAL 0 OR NOT found)
      message(FATAL_ERROR "apt-get source ${name} failed: run scripts/setup web (it adds the Debian source entries)")
    endif()
  endif()
  list(GET found 0 dir)
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# Third-party code is not ours to warn about.
set(M120_WEB_LIB_FLAGS -w -O2)

m120_debian_source(bullet BULLET_DIR)
add_library(m120_bullet STATIC
  ${BULLET_DIR}/src/btLinearMathAll.cpp
  ${BULLET_DIR}/src/btBulletCollisionAll.cpp
  ${BULLET_DIR}/src/btBulletDynamicsAll.cpp)
target_include_directories(m120_bullet SYSTEM PUBLIC ${BULLET_DIR}/src)
target_compile_options(m120_bullet PRIVATE ${M120_WEB_LIB_FLAGS})
add_library(PkgConfig::BULLET ALIAS m120_bullet)

m120_debian_source(pugixml PUGIXML_DIR)
add_library(m120_pugixml STATIC ${PUGIXML_DIR}/src/pugixml.cpp)
target_include_directories(m120_pugixml SYSTEM PUBLIC ${PUGIXML_DIR}/src)
target_compile_options(m120_pugixml PRIVATE ${M120_WEB_LIB_FLAGS})
add_library(PkgConfig::PUGIXML ALIAS m120_pugixml)

# Dear ImGui with its GLFW and OpenGL 3 back ends; the latter speaks GLSL ES 3.00 under emscripten.
# Debian's package takes stb's rectangle packer and font rasteriser from libstb.
m120_debian_source(imgui IMGUI_DIR)
add_library(m120_imgui STATIC
  ${IMGUI_DIR}/imgui.cpp ${IMGUI_DIR}/imgui_draw.cpp ${IMGUI_DIR}/imgui_tables.cpp
  ${IMGUI_DIR}/imgui_widgets.cpp ${IMGUI_DIR}/backends/imgui_impl_glfw.cpp
  ${IMGUI_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(m120_imgui SYSTEM PUBLIC ${IMGUI_DIR} PRIVATE ${M120_WEB_INCLUDE})
target_link_libraries(m120_imgui PRIVATE m120_stb)
target_compile_definitions(m120_imgui PUBLIC
  IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>"
  IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
target_compile_options(m120_imgui PRIVATE ${M120_WEB_LIB_FLAGS} -sUSE_GLFW=3)
add_library(PkgConfig::IMGUI ALIAS m120_imgui)

# libjpeg-turbo by its own CMake, without SIMD (there is none in WebAssembly); only the TurboJPEG
# library the picture decoder calls is built.
m120_debian_source(libjpeg-turbo JPEG_DIR)
include(ExternalProject)
set(JPEG_BUILD ${CMAKE_BINARY_DIR}/libjpeg-turbo)
ExternalProject_Add(m120_jpeg_build
  SOURCE_DIR ${JPEG_DIR}
  BINARY_DIR ${JPEG_BUILD}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
             -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON
             -DWITH_ARITH_ENC=OFF -DCMAKE_C_FLAGS=-w
             # Its size checks run a test program, which a cross build cannot: wasm32 sizes.
             -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${JPEG_BUILD} --target turbojpeg-static
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${JPEG_BUILD}/libturbojpeg.a)
add_library(m120_turbojpeg STATIC IMPORTED GLOBAL)
set_target_properties(m120_turbojpeg PROPERTIES IMPORTED_LOCATION ${JPEG_BUILD}/libturbojpeg.a)
target_include_directories(m120_turbojpeg INTERFACE ${JPEG_DIR})
add_dependencies(m120_turbojpeg m120_jpeg_build)
add_library(PkgConfig::TURBOJPEG ALIAS m120_turbojpeg)
