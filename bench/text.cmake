fm_benchmark(text SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextLayoutBench.cpp LIBS engine_graphics)
target_compile_definitions(bench_text PRIVATE FM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
