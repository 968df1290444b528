# Player data: one ".profile" file's bytes, and a "profiles.data" list loaded by the profile manager.
fm_fuzz_target(profile_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_file.cpp LIBS engine_app)
fm_fuzz_target(profile_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/profile_list.cpp LIBS engine_app)
