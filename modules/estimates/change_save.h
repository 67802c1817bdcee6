// The change-detail window's save and its line commands.
#pragma once

#include <cstdint>

namespace velta::estimates {

// Merges the station's marked working rows of the certificate (g_values.docRcd) of the estimate into
// its change lines, one statement each, and sets the certificate's total, in one transaction; a
// failing statement takes every earlier one back. 1 when committed.
int SaveChangeLines(int32_t estimate, uint16_t certificateDate);

// Writes the row into the certificate's line of its keys, as `line` when there is none yet; false
// when the statement failed.
struct MarkedRow;
bool MergeChangeLine(const MarkedRow& row, int64_t line, int32_t estimate, uint16_t certificateDate);

// g_values.myNetCd := the site's network code for the module year.
void FindSiteNetCode();

// Keeps one line of the certificate per KPKV, KEKV, organisation and KDB, the first entered; the
// others go with their cell marks, in one transaction. 1 when committed.
int DeleteDuplicateLines(int32_t certificate);

}  // namespace velta::estimates
