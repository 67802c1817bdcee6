// The installed ODBC drivers an installation may offer, and the data source dialog of a driver.
#pragma once

#include <string>
#include <string_view>

namespace velta::penrook {

inline constexpr size_t kDriverListBytes = 4096;

// The installed drivers whose names hold `substring` and none of "Engine", "Microsoft" and
// "SQL Server Native Client" (all without case), each followed by "#", in the installer's order:
// at most 100 names read, at most 4095 bytes answered. Empty when the installer is unavailable.
std::string DriverList(std::string_view substring);

// The driver's own data source dialog over `owner`, as a request to add a system data source;
// false when it was not done.
bool ShowDsnDialog(void* owner, const std::string& driver, const char* attributes);

}  // namespace velta::penrook
