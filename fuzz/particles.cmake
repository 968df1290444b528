fm_fuzz_target(affector_data SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AffectorDataFuzz.cpp LIBS engine_particles)
fm_fuzz_target(emitter_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/EmitterFileFuzz.cpp LIBS engine_particles)
