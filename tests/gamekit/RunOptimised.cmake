# Builds the campaign's balance check in the optimised tree and runs it: cmake -DSOURCE_DIR=<repository>
# -DBUILD_DIR=<optimised tree> -P RunOptimised.cmake. The tree is configured as `make build-all` configures it when
# it has no cache yet; a tree `make build-all` made is only brought up to date.
if(NOT EXISTS "${BUILD_DIR}/CMakeCache.txt")
  find_program(launcher ccache)
  set(launch_args)
  if(launcher)
    set(launch_args -DCMAKE_C_COMPILER_LAUNCHER=${launcher} -DCMAKE_CXX_COMPILER_LAUNCHER=${launcher})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
                          ${launch_args}
                  RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "The optimised tree ${BUILD_DIR} could not be configured")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target campaign_balance_tests RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "campaign_balance_tests could not be built in ${BUILD_DIR}")
endif()
execute_process(COMMAND ${BUILD_DIR}/tests/gamekit/campaign_balance_tests --gtest_brief=1 --gtest_filter=${FILTER}
                RESULT_VARIABLE passed)
if(NOT passed EQUAL 0)
  message(FATAL_ERROR "the campaign's balance check failed (above)")
endif()
