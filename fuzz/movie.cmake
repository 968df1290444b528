fm_fuzz_target(movie_decoder SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MovieDecoderFuzz.cpp LIBS engine_movie)
fm_fuzz_target(movie_subtitles SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MovieSubtitlesFuzz.cpp LIBS engine_movie)
