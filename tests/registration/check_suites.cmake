# Registers the suite-kinds program as the build does (VeltaTestSuites.cmake) and compares the tests
# it writes with those expected: one per suite with a case to run, each costing its enabled cases.
execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${PROGRAM} -DNAME=kinds -DOUTPUT=${OUTPUT} -P ${SCRIPT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "registration failed: ${result}")
endif()
file(READ ${OUTPUT} written)
string(REPLACE "${PROGRAM}" "PROGRAM" written "${written}")
set(expected "")
foreach(suite_cost "Plain|2" "Typed/0|1" "Typed/1|1" "Texts/Printed|2" "Small/Param|3")
  string(REPLACE "|" ";" fields ${suite_cost})
  list(GET fields 0 suite)
  list(GET fields 1 cost)
  string(APPEND expected "add_test([==[kinds.${suite}]==] [==[PROGRAM]==] [==[--gtest_filter=${suite}.*]==])\n"
         "set_tests_properties([==[kinds.${suite}]==] PROPERTIES COST ${cost})\n")
endforeach()
string(APPEND expected "set(velta_suites [==[kinds.Plain;kinds.Typed/0;kinds.Typed/1;kinds.Texts/Printed;kinds.Small/Param]==])\n")
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "registered:\n${written}\nexpected:\n${expected}")
endif()
