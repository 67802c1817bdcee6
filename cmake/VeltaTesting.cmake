# velta_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# One GoogleTest executable; its cases are registered with CTest one by one, with the labels given.
function(velta_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  # Before ENVIRONMENT, whose list would take what follows it.
  set(labels)
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ${labels} ENVIRONMENT "VELTA_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELTA_BINARY_DIR=${CMAKE_BINARY_DIR}")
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
endfunction()
