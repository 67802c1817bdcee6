// What the budget module offers by name: the one procedure of its import arena.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::quilmar {

// The universal import's entry: (database id, data-set id, source, mode) → 16-bit result.
VELTA_PROCEDURE(Quilmar, s_ImportDataSet_, uint16_t(int32_t database, int32_t dataSet, void* data, int32_t mode));

}  // namespace velta::decl::quilmar
