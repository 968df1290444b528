# The level's content files: a location's settings file, and a location description read with "levels_desc".
fm_fuzz_target(level_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelSettingsFuzz.cpp LIBS game_level)
fm_fuzz_target(location_desc SOURCES ${CMAKE_CURRENT_LIST_DIR}/LocationDescFuzz.cpp LIBS game_level)
# The level map over a scene whose locations and bonus buttons stand at places the input gives.
fm_fuzz_target(level_map_places SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelMapPlacesFuzz.cpp LIBS game_flow)
# A level's scene (its field's placement, size and box) as the field grid and the walkers meet it.
fm_fuzz_target(field_walkers SOURCES ${CMAKE_CURRENT_LIST_DIR}/FieldWalkersFuzz.cpp LIBS game_level)
