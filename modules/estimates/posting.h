// Posting of estimate rows (document 338) and change-certificate rows (336) into the general ledger
// through PELDOR, one ledger document per detail row. The calling window has loaded the document's
// header (and, for one row, the detail grid's working row) into the module's buffers.
#pragma once

#include <cstdint>

#include "estimates/posting_count.h"

namespace velta::estimates {

// All rows (1) or the rows the detail filter selects (0); 0, or 2 after a user break.
int PostChangeRows(uint8_t all);
int PostEstimateRows(uint8_t all);
int RecallChangeRows(uint8_t all);
int RecallEstimateRows(uint8_t all);
// The detail grid's current row, viewed when its state says posted; the low byte of the editor's
// answer.
int PostChangeRow(uint8_t state);
int PostEstimateRow(uint8_t state);
// The postings editor's regeneration of the current row under the storage place.
int RegenChangeRowPostings(int32_t handle);
int RegenEstimateRowPostings(int32_t handle);
// The postings of the row query's current row.
int GenChangeRowPostings(int32_t handle);
int GenEstimateRowPostings(int32_t handle);
// KSH_CDSTE of the workstation's site; 1 when the site was found.
int FillPostingSiteCode();

}  // namespace velta::estimates
