fm_fuzz_target(text_table SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/TextTableFuzz.cpp LIBS engine_core)
fm_fuzz_target(text_xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/TextXmlFuzz.cpp LIBS engine_core)
