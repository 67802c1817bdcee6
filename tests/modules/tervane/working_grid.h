// A detail grid of the test module: the station's working rows of a document in a data set.
#pragma once

#include <cstdint>

namespace velta::test {

const char* EditWorkingRow(int32_t document, int32_t row, int32_t column, int64_t sum);

}  // namespace velta::test
