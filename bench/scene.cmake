fm_benchmark(scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneBench.cpp LIBS engine_scene)
