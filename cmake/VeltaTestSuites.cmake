# Run after a test program is built: lists its GoogleTest cases and writes one CTest test per suite
# (PROGRAM, NAME, OUTPUT given with -D). Under the sanitizers a test process spends about a second
# before its first case, so a process per suite instead of per case saves most of that; a failing
# case is still named in the suite's output. A suite's cost is its number of cases, so a parallel
# run starts the long suites first.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

set(script "")
set(names)
foreach(suite IN LISTS suites)
  # Suites whose every case is disabled run nothing.
  if(suite MATCHES "(^|/)DISABLED_" OR cases_${suite} EQUAL 0)
    continue()
  endif()
  set(test "${NAME}.${suite}")
  string(APPEND script "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
         "set_tests_properties([==[${test}]==] PROPERTIES COST ${cases_${suite}})\n")
  list(APPEND names "${test}")
endforeach()
string(APPEND script "set(velta_suites [==[${names}]==])\n")
file(WRITE "${OUTPUT}" "${script}")
