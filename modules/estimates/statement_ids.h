// The ids a statement selects, read whole before the caller changes the rows they name.
#pragma once

#include <cstdint>
#include <vector>

#include "statement.h"
#include "velta/abi/fd.h"

namespace velta::estimates {

// The values of the result column `column` over every row; `ok` (when given) turns false when the
// statement failed.
std::vector<int64_t> Ids(const obligations::Statement& statement, MeroFD* param, const char* column,
                         bool* ok = nullptr);

}  // namespace velta::estimates
