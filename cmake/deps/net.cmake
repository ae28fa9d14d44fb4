# HTTP downloads (libcurl) and the XML reader (pugixml).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(platform PRIVATE PkgConfig::CURL PkgConfig::PUGIXML)
# Downloaded pictures: JPEG through libjpeg-turbo, the other formats through stb_image's header
# compiled into the client itself.
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(STB_IMAGE REQUIRED stb)
target_link_libraries(platform PRIVATE PkgConfig::TURBOJPEG)
target_include_directories(platform PRIVATE ${STB_IMAGE_INCLUDE_DIRS})
