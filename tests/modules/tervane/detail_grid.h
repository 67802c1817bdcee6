// The test module's detail grid and document list: a data-source list over a data set with the
// columns a real grid of that kind has, laid out by the module, and one row of a list refreshed.
#pragma once

#include <cstdint>

namespace velta::test {

// Lays out a grid of the kind (25 estimate, 26 change detail) for the header in the module's buffer
// and answers the column groups shown: M months, Y annual, I total, C monthly comparisons, CY
// annual and CI total comparisons, E KEKV code and name, D KDB code and name; then "fixed=n".
const char* LayOutDetailGrid(int32_t kind);
// A list of the estimates of the Tervane table refreshes the document's row; answers its rows'
// records joined by ",".
const char* RefreshEstimateRow(int32_t record);

}  // namespace velta::test
