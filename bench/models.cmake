fm_benchmark(models SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModelLoadBench.cpp LIBS engine_graphics tools_model_writer)
