// The export entries of the budget register's routines, which the test module's list takes in.
#pragma once

#include <array>
#include <cstddef>

#include "register_routines_exports.h"
#include "velta/abi/proc.h"

namespace velta::test_quilmar {

inline constexpr std::size_t kRegisterExportCount = 12;
std::array<ExportEntry, kRegisterExportCount> RegisterExports();

}  // namespace velta::test_quilmar
