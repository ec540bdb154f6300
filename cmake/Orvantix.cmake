# Helpers shared by every folder.

# orv_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable per library; each test case runs in its own
# fresh configuration folder (see testsupport).
function(orv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orvtest ${T_LIBS} GTest::gtest_main GTest::gmock)
  set(props ENVIRONMENT "ORVANTIX_SOURCE_DIR=${PROJECT_SOURCE_DIR};ORVANTIX_BIN_DIR=${ORVANTIX_BIN_DIR};QT_QPA_PLATFORM=offscreen")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
