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

# Libraries and test programs compile their sources in batches, one object per batch (CMake's unity build,
# FM_UNITY): a batch parses the project's and the standard headers once, which was most of a source's compile time.
# File-local helpers (anonymous namespaces, static functions) therefore need names no other source of their target
# uses, and nothing a source declares at file scope may change the meaning of a later source of its batch (a
# using-directive or `using enum`, a macro, a name in the anonymous namespace that hides one of an enclosing
# namespace, a helper of the same name that becomes an overload of another file's). GCC refuses a member of a
# header's class whose type is in a source's anonymous namespace once that source is in a batch. A source that
# includes a system header defining macros or names of ours (Xlib's KeyCode, None, Bool) stays out with the source
# property SKIP_UNITY_BUILD_INCLUSION. `-DFM_UNITY=OFF` compiles every source alone, as before.
option(FM_UNITY "Compile the libraries' and the test programs' sources in batches (unity build)" ON)

# The standard headers most sources include, precompiled once per library: they were about a third of a library
# source's compile time with either compiler when each source was compiled alone. In batches a library parses them
# once or twice anyway, and the precompiles cost about what they could save (a fresh sanitizer build: 60 CPU-s of
# precompiles for 21 libraries whose batches took about 250; engine_graphics's two batches took 35 CPU-s with its
# precompile and 38 without): only builds without batches and without a compiler launcher take it by
# default. A precompiled header holds its build folder's paths, so ccache could no longer share library objects
# between checkouts. A source still includes what it uses: the builds without it show one that forgets to.
if(CMAKE_CXX_COMPILER_LAUNCHER OR FM_UNITY)
  set(kFmStdPchDefault OFF)
else()
  set(kFmStdPchDefault ON)
endif()
option(FM_STD_PCH "Precompile the common standard headers for every library" ${kFmStdPchDefault})
set(kFmCommonStdHeaders <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <map> <memory> <mutex>
    <string> <string_view> <vector>)

#   fm_unity(<target> <sources per batch>)
function(fm_unity target batch)
  if(NOT FM_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
endfunction()

# One static library per folder: every .cpp of the folder calling fm_library, and with TOPICS those of its topic
# subfolders too (a tool's cli/ subfolder, say, holds the program's own sources instead).
#   fm_library(<name> [TOPICS] [DEPS <targets...>])
# Sources per batch, measured on engine_graphics (58 sources; the sanitizer build's CPU of all its compiles, without
# precompiled headers): 162 CPU-s one by one, 64 in batches of 8, 49 of 16, 38 of 32. A larger batch costs more to
# rebuild after a change of one of its sources.
set(kFmLibraryUnityBatch 32)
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
  if(FM_STD_PCH)
    target_precompile_headers(${name} PRIVATE ${kFmCommonStdHeaders})
  endif()
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  fm_unity(${name} ${kFmLibraryUnityBatch})
endfunction()

# One GoogleTest program per test folder: every .cpp of the folder and its topic subfolders (or SOURCES when given).
#   fm_test_suite(<name> LIBS <targets...> [SOURCES <files...>] [LABELS <labels...>] [EACH_CASE] [COST <n>])
# COST starts a program's entries before those without one (CTest's order in a tree that has not run them yet):
# for a program whose few cases take about a minute, which would otherwise be left to run alone at the end.
# Tests find their fixtures through FM_SOURCE_DIR.
#
# CTest runs a program in a few shards (GoogleTest's own sharding, about kFmCasesPerShard cases each): starting a
# sanitizer program costs far more than most cases, so one process per case would spend the suite's time in
# start-ups. A shard's output names each failing case (`ctest --output-on-failure`); one case runs alone through
# the program's --gtest_filter (tests/README.md). EACH_CASE gives every case an entry of its own, found by running
# the program after it is built: for the few long whole-program cases, which CTest then spreads over the cores,
# and for a suite whose cases need a process each.
#
# A program's sources are compiled in batches of kFmTestUnityBatch (FM_UNITY, above). GoogleTest's headers are
# precompiled once for all programs. Every test object of the sanitizer build, on two cores: 321 s (590 CPU-s) in
# batches of 12, 312 s (566) in batches of 32, which leave fewer copies of the same templates to compile.
set(kFmCasesPerShard 80)
set(kFmTestUnityBatch 32)
function(fm_test_suite name)
  cmake_parse_arguments(A "EACH_CASE" "COST" "LIBS;SOURCES;LABELS" ${ARGN})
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
  # The support objects precompile GoogleTest's headers for every program (tests/CMakeLists.txt). GCC takes a
  # precompiled header only under the same macros, and the programs that link SDL add _REENTRANT: with GCC each
  # program precompiles its own.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${name} REUSE_FROM fm_test_support)
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(FM_UNITY)
    fm_unity(${name} ${kFmTestUnityBatch})
    # GCC takes a source included by a batch for a header and warns about its fixtures in anonymous namespaces,
    # which only a header shared by several sources would make a problem.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # CTest starts every test program through this launcher (add_test and gtest_discover_tests both honour it).
  set_target_properties(${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/rerun-on-lsan-crash.sh")
  if(A_EACH_CASE)
    # gtest_discover_tests spreads a list-valued property over separate arguments: the first label only.
    set(label unit)
    if(A_LABELS)
      list(GET A_LABELS 0 label)
    endif()
    # CTest starts the costliest entries first: the whole-program cases, so that they run beside the rest.
    set(cost 0)
    set(timeout 900)
    if(label STREQUAL "e2e")
      set(cost 1000)
      # A whole-program case plays minutes of the game's time, and a machine whose cores are all busy beside a suite
      # of such games draws each game at one to five frames a second (the game's time advances a tenth of a second
      # a frame at most): the longest cases then take over a quarter of an hour. Each of their steps has its own
      # bound, which ends a case that waits in vain first.
      set(timeout 1800)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label} TIMEOUT ${timeout} COST ${cost})
    # The environment is a list too (given here it kept its first entry, and every game a whole-program case started
    # drew with a rasteriser thread per core): CTest sets it on the found cases after reading them.
    set(environment ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${environment} "if(${name}_TESTS)\n"
         "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${FM_TEST_ENVIRONMENT}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
    return()
  endif()
  fm_count_test_cases(cases ${srcs})
  math(EXPR shards "(${cases} + ${kFmCasesPerShard} - 1) / ${kFmCasesPerShard}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    set(entry ${name})
    if(shards GREATER 1)
      math(EXPR number "${shard} + 1")
      set(entry ${name}-${number}of${shards})
    endif()
    add_test(NAME ${entry} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${entry} PROPERTIES LABELS "unit;${A_LABELS}" TIMEOUT 600
      ENVIRONMENT "${FM_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
    if(A_COST)
      set_tests_properties(${entry} PROPERTIES COST ${A_COST})
    endif()
  endforeach()
endfunction()

# How many cases the sources define (parameterised ones count once), for the number of shards.
function(fm_count_test_cases out)
  set(count 0)
  foreach(src ${ARGN})
    file(STRINGS ${src} cases REGEX "^(TYPED_)?TEST(_F|_P)?\\(")
    list(LENGTH cases n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  set(${out} ${count} PARENT_SCOPE)
endfunction()

# Programs of one source each (a fuzz target, a benchmark) spent most of their compile time on the standard headers:
# the first program of a group precompiles the given headers and the others reuse its result (41 fuzz targets: 94
# CPU-s alone, 50 with the shared header). Clang takes a precompiled header beside macros of a program's own (SDL's
# _REENTRANT); GCC would refuse it, so only clang shares.
#   fm_share_pch(<target> <group> <headers...>)
function(fm_share_pch target group)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  get_property(carrier GLOBAL PROPERTY FM_PCH_CARRIER_${group})
  if(carrier)
    target_precompile_headers(${target} REUSE_FROM ${carrier})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
  set_property(GLOBAL PROPERTY FM_PCH_CARRIER_${group} ${target})
endfunction()

# A benchmark program: bench_<name> from the given sources, which find the project's files through FM_SOURCE_DIR.
# In a sanitizer build it takes the tests' sanitizer options (bench/CMakeLists.txt) and is a test: it runs each of
# its benchmarks for one short round (kFmBenchTestTime seconds at least, one iteration in practice), so that a
# program that crashes, stops with an error or leaks fails the suite; how fast it runs is not judged there.
set(kFmBenchTestTime 0.000001)
function(fm_benchmark name)
  cmake_parse_arguments(A "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(bench_${name} ${A_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(bench_${name} PRIVATE FM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  fm_share_pch(bench_${name} bench <benchmark/benchmark.h> ${kFmCommonStdHeaders})
  if(NOT FM_SANITIZE)
    return()
  endif()
  target_link_libraries(bench_${name} PRIVATE fm_bench_sanitizer_options)
  # A benchmark that fixes its own number of rounds runs one (bench/README.md).
  target_compile_definitions(bench_${name} PRIVATE FM_BENCH_ONE_ROUND)
  add_test(NAME bench_${name} COMMAND bench_${name} --benchmark_min_time=${kFmBenchTestTime})
  set_tests_properties(bench_${name} PROPERTIES LABELS bench TIMEOUT 300 ENVIRONMENT "${FM_TEST_ENVIRONMENT}")
  set_target_properties(bench_${name} PROPERTIES
    CROSSCOMPILING_EMULATOR "${PROJECT_SOURCE_DIR}/scripts/rerun-on-lsan-crash.sh")
endfunction()

# A libFuzzer target: fuzz_<name> from one source defining LLVMFuzzerTestOneInput.
function(fm_fuzz_target name)
  cmake_parse_arguments(A "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(fuzz_${name} ${A_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  fm_share_pch(fuzz_${name} fuzz ${kFmCommonStdHeaders})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all fuzz_${name})
endfunction()
