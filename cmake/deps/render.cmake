# The window (GLFW), OpenGL through libepoxy, Dear ImGui with its GLFW and OpenGL 3 back ends and
# OpenAL for sound go into the window face only; stb reads and writes pictures for both faces.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(platform PRIVATE PkgConfig::STB)
target_link_libraries(platform_window PRIVATE PkgConfig::IMGUI PkgConfig::GLFW PkgConfig::EPOXY PkgConfig::OPENAL
  PkgConfig::STB ${CMAKE_DL_LIBS})
target_compile_definitions(platform_window PRIVATE
  M120_FONT_FILE="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  M120_FONT_BOLD_FILE="/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  M120_DISPLAY_FONT_FILE="/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf")
