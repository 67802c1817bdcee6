// Statements run on a data source of the test process's ODBC configuration, to prepare or read a
// test's database.
#pragma once

#include <string>
#include <vector>

namespace velta::testbed {

// Runs the statements in order; throws std::runtime_error with the driver's message at the first
// that fails.
void ExecuteOn(const std::string& dataSource, const std::string& user, const std::string& password,
               const std::vector<std::string>& statements);
// The first column of every row of a query, as text.
std::vector<std::string> QueryColumn(const std::string& dataSource, const std::string& user,
                                     const std::string& password, const std::string& query);

}  // namespace velta::testbed
