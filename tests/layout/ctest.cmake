# Every #include in src/ follows the folder edges; the game subsystems' edges are the ones
# CMakeLists.txt links by (M120_USES_<sub>).
find_program(M120_PYTHON python3 REQUIRED)
set(M120_USES_ARGS)
foreach(sub ${M120_GAME_SUBSYSTEMS})
  list(JOIN M120_USES_${sub} "," used)
  list(APPEND M120_USES_ARGS "${sub}=${used}")
endforeach()
add_test(NAME layout/include_graph
  COMMAND ${M120_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/include_graph_test.py --src ${CMAKE_SOURCE_DIR}/src --uses ${M120_USES_ARGS})
add_test(NAME layout/include_graph_check COMMAND ${M120_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/include_graph_test.py --selftest)
# The C++ sources follow .clang-format (run `clang-format -i FILE` on what it lists).
find_program(M120_CLANG_FORMAT clang-format REQUIRED)
add_test(NAME layout/clang_format COMMAND ${CMAKE_CURRENT_LIST_DIR}/format_test.sh)
set_tests_properties(layout/clang_format PROPERTIES ENVIRONMENT "CLANG_FORMAT=${M120_CLANG_FORMAT}")
# scripts/play's preset builds the game alone, from packages scripts/packages.d/game/ lists.
add_test(NAME layout/play_build COMMAND ${M120_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/play_build_test.py)
