/*
 * Supplies two MALTORN procedures: one accepts a table if it has a name, the other appends a
 * table's column names, separated by commas, to the text in the caller's buffer.
 */
#include "firm_sql_tables.h"

#include <cstring>
#include <string>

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

int AppendColumns(TableDescr* table, char* text, size_t size) {
    if (table == nullptr || table->fields == nullptr || table->fields[0] == nullptr || text == nullptr) return 0;
    std::string columns = text;
    for (MeroFD* const* field = table->fields; *field != nullptr; ++field) {
        // No comma goes before the first column, so "SELECT " with columns A and B becomes "SELECT
        // A,B".
        if (field != table->fields) columns += ",";
        columns += (*field)->name != nullptr ? (*field)->name : "";
    }
    // The size includes the closing zero: 10 characters need a size of at least 11. A list that
    // does not fit leaves the caller's text unchanged.
    if (columns.size() >= size) return 0;
    std::memcpy(text, columns.c_str(), columns.size() + 1);
    return 1;
}

}  // namespace

void RegisterFirmSqlTables(Host& host) {
    ProcedureTable& maltorn = host.linker().HostModule("MALTORN");
    maltorn.Add<decl::maltorn::s_RegisterFirmSQLTable_, &RegisterTable>();
    maltorn.Add<decl::maltorn::s_SQLAppendDatasetColumnsSTL_, &AppendColumns>();
}

}  // namespace velta::host
