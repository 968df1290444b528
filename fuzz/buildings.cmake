fm_fuzz_target(building_config SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuildingConfigFuzz.cpp LIBS game_buildings)
