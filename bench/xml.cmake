# pugixml is the bench's yardstick only; nothing in the game links it.
find_package(pugixml REQUIRED)
fm_benchmark(xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XmlParseBench.cpp
             LIBS engine_core PkgConfig::TINYXML2 pugixml::pugixml)
