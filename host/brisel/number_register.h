// BRISEL's number registers: one NmrReg row per numbered document table with the last number given;
// a table without a row is a kind that is not numbered. MALTORN's numbering of a form hands out the
// register's record as the numbering handle.
#pragma once

namespace velta::host {

class Host;

void RegisterNumberRegisters(Host& host);

}  // namespace velta::host
