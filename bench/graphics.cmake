fm_benchmark(graphics SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphicsBench.cpp ${CMAKE_CURRENT_LIST_DIR}/TextureBench.cpp
             LIBS engine_graphics)
