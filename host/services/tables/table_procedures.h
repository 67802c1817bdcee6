// The kernel's table procedures (MALTORN): lifetime table opens, record numbers, record locks and
// parameter blocks, all on the platform's table service.
#pragma once

namespace velta::host {

class ProcedureTable;

void AddTableProcedures(ProcedureTable& maltorn);

}  // namespace velta::host
