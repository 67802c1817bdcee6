// spSsuXAnlInsert: an analytic card's item under its owner, found or created.
#pragma once

#include "sql/server_procedures.h"

namespace velta::sql {

// Arguments: item number (unused), card, level, owner, code, reference, name, mode. Mode 1 answers
// the number of the card's item of that level, owner and reference (0 when none) and writes
// nothing; mode 0 inserts the item under the next free number unless such an item exists, whose
// number it answers. Mode 0 looks and inserts in one write transaction, so two stations creating
// one item at once get the same number. The answer is the column cXAnl_Rcd.
ProcedureResult InsertAnalyticItem(sqlite3* db, const std::vector<CallValue>& arguments);

}  // namespace velta::sql
