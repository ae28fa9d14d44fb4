# Bullet for rigid bodies, colliders, queries and raycast vehicles.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(platform PRIVATE PkgConfig::BULLET)
