fm_benchmark(strings SOURCES ${CMAKE_CURRENT_LIST_DIR}/StringsBench.cpp LIBS engine_core)
