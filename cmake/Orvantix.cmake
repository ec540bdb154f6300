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
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
