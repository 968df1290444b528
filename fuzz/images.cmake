fm_fuzz_target(jpeg_image SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/JpegImageFuzz.cpp LIBS engine_graphics_image)
fm_fuzz_target(gim_image SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GimImageFuzz.cpp LIBS engine_graphics_image)
fm_fuzz_target(pvr_image SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PvrImageFuzz.cpp LIBS engine_graphics_image)
