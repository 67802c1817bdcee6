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

# velta_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable; its cases are registered with CTest one by one, with the labels given.
function(velta_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  # CTest starts the program once per case: position-dependent, it is not relocated at every start
  # (under the sanitizers a third of a start's CPU time).
  target_link_options(${name} PRIVATE -no-pie)
  # Before ENVIRONMENT, whose list would take what follows it.
  set(labels)
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${labels} ENVIRONMENT "${VELTA_TEST_ENVIRONMENT}")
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
