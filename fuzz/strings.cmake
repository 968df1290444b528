fm_fuzz_target(stream_helpers SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/StreamHelpersFuzz.cpp LIBS engine_core)
fm_fuzz_target(utf8 SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/Utf8Fuzz.cpp LIBS engine_core)
