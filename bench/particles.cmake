fm_benchmark(particles SOURCES ${CMAKE_CURRENT_LIST_DIR}/AffectorApplyBench.cpp ${CMAKE_CURRENT_LIST_DIR}/EmitterBench.cpp
             LIBS engine_particles)
