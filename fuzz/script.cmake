fm_fuzz_target(script_chunk SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ScriptChunkFuzz.cpp LIBS engine_core)
