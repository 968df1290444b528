fm_benchmark(geometry SOURCES ${CMAKE_CURRENT_LIST_DIR}/GeometryBench.cpp LIBS engine_core)
