fm_fuzz_target(font_binary SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FontBinaryFuzz.cpp LIBS engine_graphics)
fm_fuzz_target(font_list SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FontListFuzz.cpp LIBS engine_graphics)
