# HTTP downloads (libcurl) and the XML reader (pugixml). libcurl is opened with dlopen at the first
# request (src/platform/http/http_client.cpp), so only its headers are used here; the game needs
# the libcurl4 package at run time to download anything.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CURL REQUIRED libcurl)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_include_directories(platform PRIVATE ${CURL_INCLUDE_DIRS})
target_link_libraries(platform PRIVATE PkgConfig::PUGIXML ${CMAKE_DL_LIBS})
# Pictures, content and downloaded: JPEG through libjpeg-turbo, the other formats through stb_image's
# header compiled into the decoder itself.
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(STB_IMAGE REQUIRED stb)
target_link_libraries(platform PRIVATE PkgConfig::TURBOJPEG)
target_include_directories(platform PRIVATE ${STB_IMAGE_INCLUDE_DIRS})
