# Helpers shared by every folder.

# orv_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable per library; each test case runs in its own
# fresh configuration folder (see testsupport).
function(orv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orvtest ${T_LIBS} GTest::gtest_main GTest::gmock)
  if(T_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
# orv_fuzz(<name> SOURCES ... LIBS ...)
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput (and optionally
# LLVMFuzzerInitialize). The test build replays it over fuzz/corpus/<name>/
# as the test "Fuzz.<name>" (label fuzz); the libFuzzer build
# (ORVANTIX_FUZZ, see Fuzzing.cmake) links it with libFuzzer's driver.
function(orv_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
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
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
