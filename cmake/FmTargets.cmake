# The .cpp files of the calling folder and of its topic subfolders (those without a CMakeLists.txt of their own).
function(fm_folder_sources out)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB topics LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(topic ${topics})
    if(IS_DIRECTORY ${topic} AND NOT EXISTS ${topic}/CMakeLists.txt)
      file(GLOB topic_srcs CONFIGURE_DEPENDS ${topic}/*.cpp)
      list(APPEND srcs ${topic_srcs})
    endif()
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# One static library per folder: every .cpp of the folder calling fm_library, and with TOPICS those of its topic
# subfolders too (a tool's cli/ subfolder, say, holds the program's own sources instead).
#   fm_library(<name> [TOPICS] [DEPS <targets...>])
function(fm_library name)
  cmake_parse_arguments(A "TOPICS" "" "DEPS" ${ARGN})
  if(A_TOPICS)
    fm_folder_sources(srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT srcs)
    # A folder whose sources have not arrived yet still carries its dependencies to whoever links it.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# One GoogleTest program per test folder: every .cpp of the folder and its topic subfolders (or SOURCES when given).
#   fm_test_suite(<name> LIBS <targets...> [SOURCES <files...>] [LABELS <labels...>])
# Tests find their fixtures through FM_SOURCE_DIR.
function(fm_test_suite name)
  cmake_parse_arguments(A "" "" "LIBS;SOURCES;LABELS" ${ARGN})
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    fm_folder_sources(srcs)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS} fm_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE FM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             FM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Extra labels go on the folder: gtest_discover_tests spreads a list-valued property over separate arguments.
  if(A_LABELS)
    set_property(DIRECTORY APPEND PROPERTY LABELS ${A_LABELS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS unit TIMEOUT 120 ENVIRONMENT "${FM_TEST_ENVIRONMENT}")
endfunction()

# A benchmark program: bench_<name> from the given sources.
function(fm_benchmark name)
  cmake_parse_arguments(A "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(bench_${name} ${A_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# A libFuzzer target: fuzz_<name> from one source defining LLVMFuzzerTestOneInput.
function(fm_fuzz_target name)
  cmake_parse_arguments(A "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(fuzz_${name} ${A_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all fuzz_${name})
endfunction()
