fm_benchmark(archive_read SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ArchiveReadBench.cpp LIBS engine_core PkgConfig::ZLIB)
