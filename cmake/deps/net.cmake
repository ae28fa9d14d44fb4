# HTTP downloads (libcurl) and the XML reader (pugixml).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
target_link_libraries(platform PUBLIC PkgConfig::CURL PkgConfig::PUGIXML)
