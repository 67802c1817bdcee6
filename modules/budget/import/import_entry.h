// The arena's import entry, which the universal import calls for every data set of the module.
#pragma once

#include <cstdint>

namespace velta::budget {

// Modes 2 and 3 answer 0 and mode 4 answers 1 without a look at anything else. Otherwise the
// database id chooses the importer, which adds each record it writes to the count; the ids 114, 118
// and 119 go to the estimate and network modules by name with the arguments unchanged. An id the
// entry does not handle, or a data set other than 1, is reported under "Error" and imports nothing.
// The total protocol follows every call past the mode rules, with the count.
uint16_t s_ImportDataSet_Bdj_(uint32_t database, uint16_t dataSet, void* data, uint8_t mode);

}  // namespace velta::budget
