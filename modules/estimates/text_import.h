// The import of estimate rows from a delimited text file into the estimate current in the module's
// Tervane record buffer (the list's command on a chosen estimate).
#pragma once

namespace velta::estimates {

// 1, or 0 when the user answered no to the question. Lines of another year or fund, or without
// KEKV, KPKV or EDRPOU, are passed over; unknown codes and rows the estimate has already are listed
// in the hint window shown at the end. Each ',' of the file reads as ';'; the file stays as it is.
int ImportTextRows();

}  // namespace velta::estimates
