fm_fuzz_target(gscene SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GSceneFuzz.cpp LIBS engine_graphics)
