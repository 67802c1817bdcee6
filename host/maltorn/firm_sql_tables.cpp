/*
 * Judges MALTORN's table registration by the name alone: a non-empty name answers 1 and is stored
 * nowhere, a null or empty one is noted and answers 0.
 */
#include "firm_sql_tables.h"

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/maltorn_sql.h"

namespace velta::host {

namespace {

int RegisterTable(const char* name) {
    if (name != nullptr && *name != '\0') return 1;
    Host::Current()->transcript().Note("MALTORN s_RegisterFirmSQLTable_: a table without a name");
    return 0;
}

}  // namespace

void RegisterFirmSqlTables(Host& host) {
    host.linker().HostModule("MALTORN").Add<decl::maltorn::s_RegisterFirmSQLTable_, &RegisterTable>();
}

}  // namespace velta::host
