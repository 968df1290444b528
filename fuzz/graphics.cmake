fm_fuzz_target(dds SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/DdsFuzz.cpp LIBS engine_graphics)
fm_fuzz_target(image_decode SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ImageDecodeFuzz.cpp LIBS engine_graphics_image)
