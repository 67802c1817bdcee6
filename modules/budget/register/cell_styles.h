// The record styles of the full-budget window's cells with a note or an adjustment.
#pragma once

#include <cstdint>

namespace velta::budget {

constexpr uint32_t kStyleNotedCell = 0x2000;
constexpr uint32_t kStyleAdjustedCell = 0x2002;
constexpr uint32_t kStyleAdjustedNotedCell = 0x2003;

// Registers the three styles with the window library; every window does so when it is made.
void RegisterCellStyles();

}  // namespace velta::budget
