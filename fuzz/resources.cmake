fm_fuzz_target(archive SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ArchiveFuzz.cpp LIBS engine_core)
