fm_fuzz_target(psys_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/PsysFileFuzz.cpp LIBS engine_particles)
