// The kernel's registration of a module's temporary table for the firm's statements. A temporary
// table lives in the temporary schema of the firm's connection, so its name already resolves there;
// the registration only refuses a table without a name. The kernel also writes a table's column
// list for the statements that copy between tables of one shape.
#pragma once

namespace velta::host {

class Host;

void RegisterFirmSqlTables(Host& host);

}  // namespace velta::host
