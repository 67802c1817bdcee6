// spKshOrgRemove: removes an organisation of the network with what hangs on it alone.
#pragma once

#include "sql/server_procedures.h"

namespace velta::sql {

// Argument: the organisation's record id. Its accepted and pending rows, its executor, KPKV and
// KDB links (accepted and pending) and its accounts go together or not at all; while an estimate,
// change or distribution row names the organisation nothing is removed and the answer is an error.
ProcedureResult RemoveOrganisation(sqlite3* db, const std::vector<CallValue>& arguments);

}  // namespace velta::sql
