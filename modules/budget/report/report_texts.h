// The report engine's statement texts built at run time.
#pragma once

#include <cstdint>
#include <string>

namespace velta::budget {

// Deletes the workstation's rows of the report table, only the budget's when it is not 0.
std::string ReportClearSql(const char* table, uint32_t station, int32_t budget);

}  // namespace velta::budget
