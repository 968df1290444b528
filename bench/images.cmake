fm_benchmark(images SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageBench.cpp LIBS engine_graphics fm_image_test_files)
