# velta_add_test(<name> SOURCES ... [LIBS ...])
# One GoogleTest executable; its cases are registered with CTest one by one.
function(velta_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VELTA_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELTA_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
