/*
 * Deletes one organisation from eight tables after a single query has shown that no detail row
 * names it. One error string runs through the check and the deletions: the first failure skips the
 * rest and becomes the answer. No transaction is opened here, so the caller must roll back on an
 * error, or deletions made before it would stay.
 */
#include "sqldata/product_procedures/organisation_remove.h"

#include "sqldata/product_procedures/procedure_statement.h"

#include <string>
#include <variant>

namespace velta::sql {

namespace {

// The query gives exactly one row holding 0 or 1, which fits the single integer
// RunProcedureStatement can return.
const char* const kUsedBy =
    "SELECT EXISTS (SELECT 1 FROM KshDet WHERE KshDet_OrgRcd = ?1)"
    " OR EXISTS (SELECT 1 FROM KshChngDet WHERE ChngDet_OrgRcd = ?1)"
    " OR EXISTS (SELECT 1 FROM KshDstrDet WHERE DstrDet_OrgRcd = ?1)";

// Dependent rows go first and the organisation's own KshOrg row last, so no step leaves links to a
// row already deleted.
const char* const kRemovals[] = {
    "DELETE FROM KshOrgKVV WHERE OrgKVV_IDOrg = ?1", "DELETE FROM KshOrgKVVEdt WHERE OrgKVVE_IDOrg = ?1",
    "DELETE FROM KshOrgKPK WHERE OrgKPK_IDOrg = ?1", "DELETE FROM KshOrgKPKEdt WHERE OrgKPKE_IDOrg = ?1",
    "DELETE FROM KshOrgKDB WHERE OrgKDB_IDOrg = ?1", "DELETE FROM KshOrgSch WHERE OrgSch_RcdOrg = ?1",
    "DELETE FROM KshOrgEdt WHERE OrgEdt_Rcd = ?1",   "DELETE FROM KshOrg WHERE KshOrg_Rcd = ?1",
};

}  // namespace

ProcedureResult RemoveOrganisation(sqlite3* db, const std::vector<CallValue>& arguments) {
    // The count is tested before the element is touched. An id passed as text, a double or null
    // gives a null pointer and is refused, not converted.
    const int64_t* organisation = arguments.size() == 1 ? std::get_if<int64_t>(&arguments[0]) : nullptr;
    if (organisation == nullptr) return {{}, {}, "spKshOrgRemove needs the organisation's record id"};
    // The check reads inside the caller's write transaction, which an error answer rolls back.
    int64_t used = 0;
    std::string error = RunProcedureStatement(db, kUsedBy, arguments, &used);
    if (error.empty() && used != 0)
        error =
            "spKshOrgRemove: estimate, change or distribution rows name organisation " + std::to_string(*organisation);
    for (const char* text : kRemovals) {
        if (!error.empty()) break;
        error = RunProcedureStatement(db, text, arguments);
    }
    return {{}, {}, error};
}

}  // namespace velta::sql
