fm_benchmark(particles SOURCES ${CMAKE_CURRENT_LIST_DIR}/AffectorApplyBench.cpp LIBS engine_particles)
