# Helpers shared by every folder.

# orv_test_code(<target>)
# Test code runs once, so it is compiled without optimisation: that halves
# its compile time and the sanitizers check it the same. The GoogleTest
# headers, the largest part of every test source, come precompiled from
# the target orvtest_pch (testsupport) into test executables (object
# libraries are compiled as position-independent code, which that header
# was not made for).
function(orv_test_code target)
  target_compile_options(${target} PRIVATE -O0 -Winvalid-pch)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM orvtest_pch)
  endif()
endfunction()

# orv_test(<name> SOURCES ... LIBS ... [LABELS ...] [SHARDS <n>])
# One GoogleTest executable per library, run by ctest as one test: a
# process start under the sanitizers (and the leak check at its end) costs
# more than most test cases, so the cases of a program share one process.
# Each test case still runs in its own fresh configuration folder (see
# testsupport); a case that needs a fresh process starts one itself.
# A program whose cases start the workbench many times is split into
# SHARDS tests (<name>.1 …, GoogleTest's own sharding), so that its cases
# run in parallel and no one test comes near the time limit on a busy
# machine.
function(orv_test name)
  cmake_parse_arguments(T "" "SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orvtest ${T_LIBS} GTest::gtest_main GTest::gmock)
  orv_test_code(${name})
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  set(tests ${name})
  if(T_SHARDS GREATER 1)
    set(tests "")
    foreach(shard RANGE 1 ${T_SHARDS})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}.${shard} COMMAND ${name})
      set_tests_properties(${name}.${shard} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND tests ${name}.${shard})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(T_LABELS)
    set_tests_properties(${tests} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# orv_fuzz(<name> SOURCES ... LIBS ... [RESOURCES <rc file>])
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput (and optionally
# LLVMFuzzerInitialize). The test build replays it over fuzz/corpus/<name>/
# as the test "Fuzz.<name>" (label fuzz); the libFuzzer build
# (ORVANTIX_FUZZ, see Fuzzing.cmake) links it with libFuzzer's driver.
# RESOURCES embeds a resource script in the target, for parsers whose
# messages and names are strings of their library.
function(orv_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "orv_fuzz(${name}): no seed corpus in ${corpus}")
  endif()
  if(ORVANTIX_FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${name} ${F_SOURCES} $<TARGET_OBJECTS:orvfuzz_replay>)
    add_test(NAME Fuzz.${name} COMMAND fuzz_${name} ${corpus})
    set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz)
  endif()
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  if(F_RESOURCES)
    orv_add_resources(fuzz_${name} ${F_RESOURCES})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
