# The query classes beside raw SQLite; the statements run in the test module TestQueries.
add_executable(queries_bench queries_bench.cpp)
target_include_directories(queries_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/fixtures/modules)
target_link_libraries(queries_bench PRIVATE velta_host benchmark::benchmark SQLite::SQLite3)
velta_host_executable(queries_bench)
add_dependencies(queries_bench velta_test_modules)
