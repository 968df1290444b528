fm_fuzz_target(affector_data SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/AffectorDataFuzz.cpp LIBS engine_particles)
