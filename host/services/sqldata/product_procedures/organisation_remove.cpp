#include "sqldata/product_procedures/organisation_remove.h"

#include <string>
#include <variant>

namespace velta::sql {

namespace {

const char* const kUsedBy =
    "SELECT EXISTS (SELECT 1 FROM KshDet WHERE KshDet_OrgRcd = ?1)"
    " OR EXISTS (SELECT 1 FROM KshChngDet WHERE ChngDet_OrgRcd = ?1)"
    " OR EXISTS (SELECT 1 FROM KshDstrDet WHERE DstrDet_OrgRcd = ?1)";

const char* const kRemovals[] = {
    "DELETE FROM KshOrgKVV WHERE OrgKVV_IDOrg = ?1", "DELETE FROM KshOrgKVVEdt WHERE OrgKVVE_IDOrg = ?1",
    "DELETE FROM KshOrgKPK WHERE OrgKPK_IDOrg = ?1", "DELETE FROM KshOrgKPKEdt WHERE OrgKPKE_IDOrg = ?1",
    "DELETE FROM KshOrgKDB WHERE OrgKDB_IDOrg = ?1", "DELETE FROM KshOrgSch WHERE OrgSch_RcdOrg = ?1",
    "DELETE FROM KshOrgEdt WHERE OrgEdt_Rcd = ?1",   "DELETE FROM KshOrg WHERE KshOrg_Rcd = ?1",
};

// Runs one statement with the organisation as ?1; the error text, or empty. `answer` receives the
// first column of a first row.
std::string Run(sqlite3* db, const char* text, int64_t organisation, int64_t* answer = nullptr) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK) {
        std::string error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        return error;
    }
    sqlite3_bind_int64(statement, 1, organisation);
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW && answer != nullptr) *answer = sqlite3_column_int64(statement, 0);
    std::string error = step == SQLITE_DONE || step == SQLITE_ROW ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return error;
}

}  // namespace

ProcedureResult RemoveOrganisation(sqlite3* db, const std::vector<SqlValue>& arguments) {
    const int64_t* organisation = arguments.size() == 1 ? std::get_if<int64_t>(&arguments[0]) : nullptr;
    if (organisation == nullptr) return {{}, {}, "spKshOrgRemove needs the organisation's record id"};
    // The check reads inside the savepoint that guards the removal.
    sqlite3_exec(db, "SAVEPOINT spKshOrgRemove", nullptr, nullptr, nullptr);
    int64_t used = 0;
    std::string error = Run(db, kUsedBy, *organisation, &used);
    if (error.empty() && used != 0)
        error =
            "spKshOrgRemove: estimate, change or distribution rows name organisation " + std::to_string(*organisation);
    for (const char* text : kRemovals) {
        if (!error.empty()) break;
        error = Run(db, text, *organisation);
    }
    if (!error.empty()) {
        sqlite3_exec(db, "ROLLBACK TO spKshOrgRemove; RELEASE spKshOrgRemove", nullptr, nullptr, nullptr);
        return {{}, {}, error};
    }
    sqlite3_exec(db, "RELEASE spKshOrgRemove", nullptr, nullptr, nullptr);
    return {};
}

}  // namespace velta::sql
