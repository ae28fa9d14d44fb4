# Each platform package that needs a library finds it and links it, privately, into `platform` or
# `platform_window` in its own file under cmake/deps/, and lists its Debian packages in
# scripts/packages.d/game/.
file(GLOB M120_DEP_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/deps/*.cmake)
foreach(dep ${M120_DEP_FILES})
  include(${dep})
endforeach()
