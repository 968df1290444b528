# Analytics event definitions read from an XML document.
fm_fuzz_target(report_definitions SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportDefinitionsFuzz.cpp LIBS engine_app)
