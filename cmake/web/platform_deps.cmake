# The browser face's libraries, linked as cmake/deps/ links Debian's for the desktop: the same
# targets, built from Debian's sources by cmake/web/libraries.cmake.
target_link_libraries(platform PRIVATE PkgConfig::PUGIXML PkgConfig::TURBOJPEG PkgConfig::BULLET PkgConfig::STB)
target_link_libraries(platform_window PRIVATE PkgConfig::IMGUI PkgConfig::STB)
# The fonts travel in the data file beside the content.
target_compile_definitions(platform_window PRIVATE
  M120_FONT_FILE="/fonts/DejaVuSans.ttf"
  M120_FONT_BOLD_FILE="/fonts/DejaVuSans-Bold.ttf"
  M120_DISPLAY_FONT_FILE="/fonts/LeagueSpartan-Bold.otf")
