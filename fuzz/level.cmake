# The level's content files: a location's settings file, and a location description read with "levels_desc".
fm_fuzz_target(level_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelSettingsFuzz.cpp LIBS game_level)
fm_fuzz_target(location_desc SOURCES ${CMAKE_CURRENT_LIST_DIR}/LocationDescFuzz.cpp LIBS game_level)
