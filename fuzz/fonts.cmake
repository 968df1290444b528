fm_fuzz_target(font_binary SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FontBinaryFuzz.cpp LIBS engine_graphics)
