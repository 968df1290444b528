# The saved game: a game-state block read from arbitrary bytes.
fm_fuzz_target(game_state SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameStateFuzz.cpp LIBS game_progress)
fm_fuzz_target(awards_balance SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AwardsBalanceFuzz.cpp LIBS game_progress)
# The saved game as the level map and the global panel read it: totals, locations in view, the income clock.
fm_fuzz_target(saved_progress SOURCES ${CMAKE_CURRENT_LIST_DIR}/SavedProgressFuzz.cpp LIBS game_flow)
