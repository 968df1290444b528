fm_fuzz_target(scene_binary SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SceneBinaryFuzz.cpp LIBS engine_scene)
fm_fuzz_target(scene_xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SceneXmlFuzz.cpp LIBS engine_scene)
