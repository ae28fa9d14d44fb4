# docs/scenarios.md is the scenario language's reference as the game prints it from its command table;
# after a change to the table: build/ci/mission120 --scenario-help > docs/scenarios.md
add_test(NAME docs/scenario_reference
  COMMAND sh -c "\"$0\" --scenario-help | diff -u \"$1\" - || { echo \"$1 is not what mission120 --scenario-help prints; write it with: mission120 --scenario-help > docs/scenarios.md\"; exit 1; }"
    $<TARGET_FILE:mission120> ${CMAKE_SOURCE_DIR}/docs/scenarios.md)
