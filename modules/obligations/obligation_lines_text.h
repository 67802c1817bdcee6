// What the financial-obligation grids show of an obligation's KEKV lines: sFinRstShRz as
// "line/code=sum " pieces, read by each grid's read procedure.
#pragma once

#include "statement.h"
#include "velta/abi/fd.h"

namespace velta::obligations {

// Fills the row's sFinRstShRz from the lines the statement gives for the row's RubFin_Rcd (columns
// KEKV_KEKVNpp, KEKV_Cd, KEKV_Sm), cut at the field's length; 0 when the row lacks either field or
// the statement failed.
int ReadObligationLines(const Statement& lines, TableDescr* row);

}  // namespace velta::obligations
