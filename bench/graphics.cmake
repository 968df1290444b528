fm_benchmark(graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphicsBench.cpp LIBS engine_graphics)
