fm_benchmark(scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneBench.cpp LIBS engine_scene)
fm_benchmark(scene_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneLoadBench.cpp LIBS engine_scene)
