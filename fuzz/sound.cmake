fm_fuzz_target(wav_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/WavReaderFuzz.cpp LIBS engine_sound)
fm_fuzz_target(ogg_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/OggReaderFuzz.cpp LIBS engine_sound)
