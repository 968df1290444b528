fm_benchmark(text SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextLayoutBench.cpp LIBS engine_graphics)
