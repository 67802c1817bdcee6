// Copies a local work base into the SQL table of a target with one set-based statement.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/fd.h"

namespace velta::budget {

// The temporary table of a workstation: "t" and the station as eight upper-case hexadecimal digits.
std::string BulkLoadTableName(uint32_t station);

// Every record of the work base (built over the target's fields) goes into the target's table: the
// rows into a temporary table that only this connection sees, then one insert ... select. True when
// the statement ran, also for an empty or closed work base (nothing runs then); false when the
// temporary table cannot be made or filled or the statement fails. No temporary table is left.
bool DtBulkLoadAll(TableDescr* target, TableDescr* workBase);

}  // namespace velta::budget
