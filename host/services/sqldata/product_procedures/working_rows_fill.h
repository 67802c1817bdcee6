// spKshTmpDFill: a workstation's working copy of a document's detail rows in KshTmpD.
#pragma once

#include "sql/server_procedures.h"

namespace velta::sql {

// Arguments: station, document record, document type (1 estimate, 2 change certificate, 3
// distribution of funds), first and last day of the year, the estimate's KDB flag. The station's
// earlier rows of that document and type are replaced, so a second fill duplicates nothing.
ProcedureResult FillWorkingRows(sqlite3* db, const std::vector<CallValue>& arguments);

}  // namespace velta::sql
