// The requisites of a budget as the register shows them: "code name" of each analytic item its
// placements name, joined by ".". A text once built is kept for the module's life.
#pragma once

#include <cstdint>
#include <string>

namespace velta::budget {

// The cached text of the budget, built (statement "pQwr") and kept when it is not empty; empty when
// the budget's placements name no item or cannot be read.
std::string Requisites(int32_t budget);

}  // namespace velta::budget
