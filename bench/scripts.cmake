fm_benchmark(scripts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ScriptCallBench.cpp LIBS engine_core)
