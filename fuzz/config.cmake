# The configuration texts the engine and the game start from.
fm_fuzz_target(engine_config SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/EngineConfigFuzz.cpp LIBS engine_core)
fm_fuzz_target(game_config SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GameConfigFuzz.cpp LIBS engine_forms)
fm_fuzz_target(dialog_script SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DialogScriptFuzz.cpp LIBS game_flow)
