fm_benchmark(movie_decode SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MovieDecodeBench.cpp LIBS engine_movie tool_moviewriter)
