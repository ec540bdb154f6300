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
# orv_fuzz(<name> SOURCES ... LIBS ... [RESOURCES <rc file>])
# A fuzz target: SOURCES define LLVMFuzzerTestOneInput (and optionally
# LLVMFuzzerInitialize). The test build replays it over fuzz/corpus/<name>/
# as the test "Fuzz.<name>" (label fuzz). RESOURCES embeds a resource
# script in the target, for parsers whose messages and names are strings
# of their library.
function(orv_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;RESOURCES" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "orv_fuzz(${name}): no seed corpus in ${corpus}")
  endif()
  add_executable(fuzz_${name} ${F_SOURCES} $<TARGET_OBJECTS:orvfuzz_replay>)
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  if(F_RESOURCES)
    orv_add_resources(fuzz_${name} ${F_RESOURCES})
  endif()
  add_test(NAME Fuzz.${name} COMMAND fuzz_${name} ${corpus})
  set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
