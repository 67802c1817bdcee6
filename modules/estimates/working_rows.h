// The workstation's working copy of a document's detail rows (KshTmpD): filled and emptied for the
// detail windows, a grid row's months totalled, and an edited row's sums rolled up its KEKV tree.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

// Type 1 estimate, 2 change certificate, 3 distribution of funds; year 0 is the module year.
void BuildTmpD(int32_t document, uint8_t type, int16_t year);
// The station's rows of the document record, whatever their type.
void ClearTmpD(int32_t document);
// KshTmpD_SumI of the working-row buffer := its twelve months.
void KshTmpDSumMonths();
// Writes the grid's current row (its result set `rows`, positioned) into KshTmpD and sets every
// KEKV ancestor's row to the sum of its children on this station, in the grid and in the table.
void KshTmpDRollUpParent(TableDescr* rows);

}  // namespace velta::estimates
