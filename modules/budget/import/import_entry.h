// The arena's import entry, which the universal import calls for every data set of the module.
#pragma once

#include <cstdint>

namespace velta::budget {

uint16_t s_ImportDataSet_Bdj_(int32_t database, int32_t dataSet, void* data, int32_t mode);

}  // namespace velta::budget
