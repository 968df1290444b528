fm_benchmark(level SOURCES ${CMAKE_CURRENT_LIST_DIR}/FieldPathBench.cpp LIBS game_level)
