/*
 * Sets up the SQL services of a host and owns its data sets. The constructor publishes the MALTORN
 * functions through the linker and registers three server procedures by name. Data sets live in a
 * map keyed by the address of their own descriptor, which is the handle callers use to find and
 * free them.
 */
#include "sqldata/sql_data.h"

#include <cstdlib>
#include <cstring>

#include "core/host.h"
#include "core/linker.h"
#include "sqldata/product_procedures/organisation_remove.h"
#include "sqldata/product_procedures/working_rows_fill.h"
#include "sqldata/product_procedures/xanl_insert.h"
#include "sqldata/sql_dataset.h"
#include "tables/result_rows.h"
#include "velta/abi/procs/maltorn_sql.h"

namespace velta::host {

namespace {

namespace maltorn = decl::maltorn;

// The MALTORN functions are static and get no object, so they reach the instance through the
// current host, which must exist by then.
SqlData& Current() { return Host::Current()->sqlData(); }

}  // namespace

SqlData::SqlData(Host& host) : host_(host), protocol_(host), heldRowLimit_(ResultRows::kHeldLimit) {
    ProcedureTable& maltorn = host.linker().HostModule("MALTORN");
    maltorn.Add<maltorn::s_SetReadNolock_, &SqlData::SetReadNolock>();
    maltorn.Add<maltorn::s_CommutateSQLTextC_, &SqlData::CommutateSQLTextC>();
    maltorn.Add<maltorn::s_CurrentServerType_, &SqlData::CurrentServerType>();
    procedures_.Register("spKshTmpDFill", sql::FillWorkingRows);
    procedures_.Register("spKshOrgRemove", sql::RemoveOrganisation);
    procedures_.Register("spSsuXAnlInsert", sql::InsertAnalyticItem);
}

SqlData::~SqlData() = default;

TableDescr* SqlData::CreateDataset(const char* statementName, MeroFD* const* fields) {
    std::string name = statementName ? statementName : "";
    // The serial only grows, so two data sets of statement "Rep" get separate table names, such as
    // "Rep@1" and "Rep@2", even after one is freed.
    std::string table = name + "@" + std::to_string(++serial_);
    auto dataset = std::make_unique<SqlDataset>(host_, *this, std::move(name), std::move(table), fields);
    // The descriptor is fetched before the move, since dataset is empty afterwards and the pointer
    // is still needed as key and result.
    TableDescr* descriptor = dataset->Descriptor();
    datasets_.emplace(descriptor, std::move(dataset));
    return descriptor;
}

SqlDataset* SqlData::FindDataset(const TableDescr* descriptor) {
    auto found = datasets_.find(descriptor);
    return found != datasets_.end() ? found->second.get() : nullptr;
}

// The pointer is only compared with the keys, never followed, so a foreign object simply gives
// false. Erasing destroys the data set, and its descriptor must not be used afterwards.
bool SqlData::FreeDataset(const void* object) { return datasets_.erase(static_cast<const TableDescr*>(object)) != 0; }

int SqlData::SetReadNolock(int) { return 1; }

// Server type 1 runs the Microsoft SQL Server form, which the data sets rewrite for SQLite as
// they take it: the commutation checks that the rewrite can be made and hands the text back.
char* SqlData::CommutateSQLTextC(const char* text) {
    if (text == nullptr) return nullptr;
    SqlData& sql = Current();
    auto rewrite = sql.rewrites().Get(text);
    if (!rewrite->ok()) {
        sql.host_.transcript().Note(std::string("sql: the statement cannot be rewritten: ") + rewrite->error);
        return nullptr;
    }
    // The copy is of the text as given, not of the rewrite, and the receiver releases it with
    // free.
    return strdup(text);
}

int SqlData::CurrentServerType() { return 1; }

}  // namespace velta::host
