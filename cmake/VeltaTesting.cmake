# Test cases make their databases under the temporary folder, and every commit syncs its file: on a
# disk the suite mostly waits for those syncs. Where a memory file system with room is at hand, the
# cases' temporary folder is there; the product syncs as before.
set(VELTA_TEST_TMPDIR "" CACHE PATH "Temporary folder of the test cases (empty: /dev/shm when it has room)")
if(NOT VELTA_TEST_TMPDIR AND IS_DIRECTORY /dev/shm)
  execute_process(COMMAND df -Pk /dev/shm OUTPUT_VARIABLE shm_space ERROR_QUIET)
  if(shm_space MATCHES "\n[^ ]+ +[0-9]+ +[0-9]+ +([0-9]+)" AND CMAKE_MATCH_1 GREATER 1048576)
    set(VELTA_TEST_TMPDIR /dev/shm)
  endif()
endif()
set(VELTA_TEST_ENVIRONMENT "VELTA_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELTA_BINARY_DIR=${CMAKE_BINARY_DIR}")
if(VELTA_TEST_TMPDIR)
  list(APPEND VELTA_TEST_ENVIRONMENT "TMPDIR=${VELTA_TEST_TMPDIR}")
endif()

# velta_add_test_suites(<program> [EACH_CASE] [LABELS ...] [ENVIRONMENT ...] [FIXTURES_REQUIRED ...]
#                       [RESOURCE_LOCK ...])
# Registers a built GoogleTest program with CTest, one test per suite (VeltaTestSuites.cmake), or per
# case with EACH_CASE for cases that need a process of their own, each with the properties given.
# Until the program is built, a test of its name says so.
function(velta_add_test_suites program)
  set(keywords LABELS ENVIRONMENT FIXTURES_REQUIRED RESOURCE_LOCK)
  cmake_parse_arguments(P "EACH_CASE" "" "${keywords}" ${ARGN})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${program}_suites)
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} -DOUTPUT=${base}.cmake
      -DEACH_CASE=${P_EACH_CASE} -P ${PROJECT_SOURCE_DIR}/cmake/VeltaTestSuites.cmake
    BYPRODUCTS ${base}.cmake VERBATIM)
  set(properties)
  foreach(keyword ${keywords})
    if(P_${keyword})
      string(APPEND properties " ${keyword} [==[${P_${keyword}}]==]")
    endif()
  endforeach()
  file(WRITE ${base}_include.cmake "if(EXISTS [==[${base}.cmake]==])
  include([==[${base}.cmake]==])
  if(velta_suites)
    set_tests_properties(\${velta_suites} PROPERTIES${properties})
  endif()
else()
  add_test(${program}_NOT_BUILT ${program}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# velta_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [EACH_CASE])
# One GoogleTest executable; its suites (or cases) are registered with CTest, with the labels given.
function(velta_add_test name)
  cmake_parse_arguments(T "EACH_CASE" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  # Position-dependent, a test program is not relocated at every start (under the sanitizers a
  # third of a start's CPU time).
  target_link_options(${name} PRIVATE -no-pie)
  set(each_case)
  if(T_EACH_CASE)
    set(each_case EACH_CASE)
  endif()
  velta_add_test_suites(${name} ${each_case} LABELS ${T_LABELS} ENVIRONMENT ${VELTA_TEST_ENVIRONMENT})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt (one test group each).
function(velta_add_test_groups)
  file(GLOB groups LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(group ${groups})
    if(IS_DIRECTORY ${group} AND EXISTS ${group}/CMakeLists.txt)
      add_subdirectory(${group})
    endif()
  endforeach()
endfunction()

# velta_add_fuzz_test(<name> SOURCES ... [LIBS ...] CORPUS <folder> [ITERATIONS n] [SECONDS s])
# A fuzz target (LLVMFuzzerTestOneInput) run by the mutation driver as one CTest case, bounded in
# iterations and time, seeded from the corpus folder.
function(velta_add_fuzz_test name)
  cmake_parse_arguments(F "" "CORPUS;ITERATIONS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_ITERATIONS)
    set(F_ITERATIONS 20000)
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 60)
  endif()
  add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/mutation_driver.cpp)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_test(NAME fuzz.${name} COMMAND ${name} ${F_CORPUS} ${F_ITERATIONS} ${F_SECONDS})
  # The longest cases of the suite: started first, they do not end a parallel run alone.
  set_tests_properties(fuzz.${name} PROPERTIES COST ${F_SECONDS})
endfunction()
