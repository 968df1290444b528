fm_fuzz_target(xml_parse SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XmlParseFuzz.cpp LIBS engine_core)
fm_fuzz_target(xml_tree SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XmlTreeFuzz.cpp LIBS engine_core)
fm_fuzz_target(xml_strict SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/XmlStrictReaderFuzz.cpp LIBS engine_core)
