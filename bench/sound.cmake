fm_benchmark(sound_decode SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SoundDecodeBench.cpp LIBS engine_sound tool_soundwriter)
