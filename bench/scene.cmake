fm_benchmark(scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneBench.cpp LIBS engine_scene)
fm_benchmark(scene_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneLoadBench.cpp LIBS engine_scene)
fm_benchmark(scene_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneRenderBench.cpp LIBS engine_scene tools_model_writer)
