/*
 * Loads a work base into an SQL table by way of a temporary table named after the workstation.
 * DtBulkLoadAll creates that table over the target's fields, CopyRecords fills it, and
 * InsertSelect moves the rows with one statement. Each step runs only if the one before it
 * succeeded, but once the temporary table's descriptor exists, the clean-up runs whatever the
 * outcome.
 */
#include "bulk_load.h"

#include <cstdio>

#include "velta/abi/procs/maltorn_sql.h"
#include "velta/abi/utf8.h"
#include "velta/fields.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

// A disk table's modes, and the flag that keeps it in this connection's temporary schema: two
// copies on one workstation must not share its rows.
constexpr uint32_t kCreateMode = 512 | 2 | 0x4000000 | kOpenTemporaryTable;
constexpr size_t kColumnListBytes = 16384;

rt::Proxy<decl::maltorn::s_RegisterFirmSQLTable_> s_RegisterFirmSQLTable_;
rt::Proxy<decl::maltorn::s_SQLAppendDatasetColumnsSTL_> s_SQLAppendDatasetColumnsSTL_;

std::string TemporaryFile(const std::string& name) {
    // The firm number is padded to three digits: firm 7 gives the folder FIRM_007.
    char firm[16] = {};
    std::snprintf(firm, sizeof firm, "%03u", rt::XSystemInfo().firm);
    return "QZSRV:DAT\\FIRM_" + std::string(firm) + "\\" + name + ".DT";
}

// Every record of the work base into the open temporary table; false at the first refused one.
bool CopyRecords(TableDescr* workBase, TableDescr* temporary) {
    // No field is copied between the two tables: both are built over the target's field
    // descriptors, so the record that XNext reads is the one XInsert writes. A work base over
    // other fields would break this.
    rt::XTop(workBase);
    while (rt::XNext(workBase))
        if (!rt::XInsert(temporary)) return false;
    return true;
}

bool InsertSelect(TableDescr* target, const std::string& name) {
    std::string columns(kColumnListBytes, '\0');
    if (s_SQLAppendDatasetColumnsSTL_(target, columns.data(), columns.size()) == 0) return false;
    // Cuts the buffer at the terminator; otherwise its zero padding would end up inside the
    // statement.
    columns.resize(columns.find('\0'));
    // The same column list stands on both sides, so each value goes to the column of its own name.
    const std::string text =
        "insert into " + std::string(target->name) + "(" + columns + ") select " + columns + " from " + name;
    rt::TSimpleQuery statement;
    return statement.Prepare(name.c_str(), text.c_str(), 0) != 0 &&
           statement.Execute(rt::StatementUse::kChangesRows) != 0;
}

}  // namespace

std::string BulkLoadTableName(uint32_t station) {
    char name[16] = {};
    // Station 31 gives "t0000001F"; a 32-bit number needs at most eight digits, so the name fits.
    std::snprintf(name, sizeof name, "t%08X", station);
    return name;
}

bool DtBulkLoadAll(TableDescr* target, TableDescr* workBase) {
    if (target == nullptr || rt::YSize(workBase) == 0) return true;
    const std::string name = BulkLoadTableName(rt::XGetStation());
    const std::string file = TemporaryFile(name);
    TableDescr* temporary = rt::DmCreateTable(kTableFile, name.c_str(), target->fields, file.c_str());
    if (temporary == nullptr) return false;
    bool loaded = rt::XCreate(temporary, kCreateMode) != 0 && CopyRecords(workBase, temporary);
    if (loaded) {
        // Comes before InsertSelect, whose statement selects from the table by this name.
        s_RegisterFirmSQLTable_(name.c_str());
        loaded = InsertSelect(target, name);
    }
    // Removing the table still needs the descriptor, so freeing it comes last.
    rt::XRemove(temporary);
    rt::DmFreeBase(temporary);
    return loaded;
}

}  // namespace velta::budget
