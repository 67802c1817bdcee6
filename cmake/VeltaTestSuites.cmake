# Run after a test program is built: lists its GoogleTest cases and writes one CTest test per suite
# (PROGRAM, NAME, OUTPUT given with -D; EACH_CASE=ON: one per case). Under the sanitizers a test
# process spends about a second before its first case, so a process per suite instead of per case
# saves most of that; a failing case is still named in the suite's output. A suite's cost is its
# number of cases, so a parallel run starts the long suites first.
# A program just linked can be "Text file busy" for a moment: a process the build forked meanwhile
# may still hold the linker's write descriptor. Such a start is tried again.
foreach(attempt RANGE 1 5)
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result MATCHES "Text file busy")
    break()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1)
endforeach()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

# A parameter's text printed after a case may hold the list separator and brackets, which would split
# or join the lines; the names never hold them.
string(REGEX REPLACE "[][;]" " " listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(cases_${suite})
    # Suites whose name disables them run nothing.
    if(NOT suite MATCHES "(^|/)DISABLED_")
      list(APPEND suites "${suite}")
    endif()
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
    set(case "${CMAKE_MATCH_1}")
    if(NOT case MATCHES "^DISABLED_")
      list(APPEND cases_${suite} "${case}")
    endif()
  endif()
endforeach()

set(script "")
set(names)
macro(register test filter cost)
  string(APPEND script "add_test([==[${test}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${test}]==] PROPERTIES COST ${cost})\n")
  list(APPEND names "${test}")
endmacro()
foreach(suite IN LISTS suites)
  list(LENGTH cases_${suite} count)
  if(count EQUAL 0)
    continue()
  elseif(EACH_CASE)
    foreach(case IN LISTS cases_${suite})
      register("${NAME}.${suite}.${case}" "${suite}.${case}" 1)
    endforeach()
  else()
    register("${NAME}.${suite}" "${suite}.*" ${count})
  endif()
endforeach()
string(APPEND script "set(velta_suites [==[${names}]==])\n")
file(WRITE "${OUTPUT}" "${script}")
