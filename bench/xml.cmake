fm_benchmark(xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XmlParseBench.cpp LIBS engine_core PkgConfig::TINYXML2)
