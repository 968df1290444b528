fm_benchmark(model_controllers SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinningBench.cpp
             LIBS engine_graphics tools_model_writer)
