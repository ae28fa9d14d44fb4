# Installing the game (cmake --install) and packaging it as two Debian packages (cpack): the program
# with its desktop entry, icons, AppStream metadata and manual page, and the architecture-independent
# content beside it. The installed program (PREFIX/games/mission120) finds its content under
# PREFIX/share/mission120.
include(GNUInstallDirs)
set(M120_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/mission120)
target_compile_definitions(app PUBLIC M120_INSTALL_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/mission120")

# A build tree's program finds the source tree's content next to it, as an unpacked install would.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/content)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)
endif()

# The icons are the emblem the game draws for its window, written at every hicolor size.
add_executable(make_icons tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE app)
set(M120_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(M120_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(M120_ICON_FILES)
foreach(size ${M120_ICON_SIZES})
  list(APPEND M120_ICON_FILES ${M120_ICON_DIR}/hicolor/${size}x${size}/apps/mission120.png)
endforeach()
add_custom_command(OUTPUT ${M120_ICON_FILES}
  COMMAND make_icons ${M120_ICON_DIR}
  DEPENDS make_icons
  COMMENT "Drawing the game's icons")

# Debian ships manual pages and changelogs compressed, without a time stamp in the gzip header.
find_program(M120_GZIP gzip REQUIRED)
set(M120_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/mission120.6.gz
  COMMAND ${M120_GZIP} -9nc ${M120_PACKAGING}/mission120.6 > ${CMAKE_BINARY_DIR}/mission120.6.gz
  DEPENDS ${M120_PACKAGING}/mission120.6)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${M120_GZIP} -9nc ${M120_PACKAGING}/debian/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${M120_PACKAGING}/debian/changelog)
add_custom_target(install_files ALL DEPENDS ${M120_ICON_FILES} ${CMAKE_BINARY_DIR}/mission120.6.gz
                                            ${CMAKE_BINARY_DIR}/changelog.gz)

# Under games/, as Debian keeps games (PREFIX/games is on its default PATH).
install(TARGETS mission120 RUNTIME DESTINATION games COMPONENT game)
install(FILES ${M120_PACKAGING}/com.mission120.game.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${M120_PACKAGING}/com.mission120.game.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${M120_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/mission120.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${M120_DATA_DESTINATION} COMPONENT data)
foreach(package mission120 mission120-data)
  if(package STREQUAL "mission120")
    set(component game)
  else()
    set(component data)
  endif()
  install(FILES ${M120_PACKAGING}/debian/copyright ${CMAKE_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mission120)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Mission 120 developers")
set(CPACK_PACKAGE_CONTACT "The Mission 120 developers <developers@mission120.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME mission120)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
# The fonts are read from Debian's font packages at start (the text and the titles).
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "mission120-data (= ${PROJECT_VERSION}), fonts-dejavu-core, fonts-league-spartan")
# libcurl is opened at the first download (dlopen), so shlibdeps cannot see it; without it the game
# plays offline.
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "libcurl4")
set(CPACK_COMPONENT_GAME_DESCRIPTION "3D mission game against a 120-second countdown
Mission 120 is a single-player 3D mission game in nine levels: drive a car, a
bus or a ship, fly a helicopter or a plane, and finish each level's mission
before its clock runs out. Levels unlock in turn and progress is kept across
launches. It plays with the keyboard, the mouse, a gamepad or touch.")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME mission120-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_COMPONENT_DATA_DESCRIPTION "3D mission game against a 120-second countdown - data
Mission 120 is a single-player 3D mission game in nine levels against a
countdown.

This package holds the game's scenes, templates and pictures.")
include(CPack)
