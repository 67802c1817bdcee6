// The export entries of the budget card editor's routines, which the test module's list takes in.
#pragma once

#include <array>
#include <cstddef>

#include "card_routines_exports.h"
#include "velta/abi/proc.h"

namespace velta::test_quilmar {

inline constexpr std::size_t kCardExportCount = 2;
std::array<ExportEntry, kCardExportCount> CardExports();

}  // namespace velta::test_quilmar
