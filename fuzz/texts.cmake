fm_fuzz_target(text_table SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/TextTableFuzz.cpp LIBS engine_core)
