fm_benchmark(kinds SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuildingKindsBench.cpp ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp
             LIBS fm_game_logic_kit game_level)
