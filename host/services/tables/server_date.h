// The kernel's server date (MALTORN s_GetSrvDateTime_): the date of the database server, which is
// the firm's store here.
#pragma once

namespace velta::host {

class ProcedureTable;

void AddServerDate(ProcedureTable& maltorn);

}  // namespace velta::host
