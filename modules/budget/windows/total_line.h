// The cells of the budget windows' total line that carry its caption: the form gives both windows'
// grids the same two columns for it.
#pragma once

#include <cstdint>

namespace velta::budget {

constexpr uint32_t kSummaryColumn = 0x6000002;
constexpr uint32_t kSecondSummaryColumn = 0x6000001;

}  // namespace velta::budget
