fm_fuzz_target(gscene SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GSceneFuzz.cpp LIBS engine_graphics)
fm_fuzz_target(model_controllers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ModelControllerFuzz.cpp LIBS engine_graphics)
