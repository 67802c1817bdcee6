// The kernel's list of tables "AllTables": a row per table that a module built a keyed statement
// for, with the module's name. Modules find it as a base of MALTORN through the environment.
#pragma once

namespace velta::host {

class Host;

void RegisterAllTables(Host& host);

}  // namespace velta::host
