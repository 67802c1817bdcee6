/*
 * Moves an organisation's documents from the accepted net code to the one in the pending edit
 * g_kshOrgEdt: one lookup of the old code and opening date, then six statements run with them.
 */
#include "renumbering.h"

#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "velta/dates.h"
#include "velta/procs/maltorn.h"

namespace velta::network {

using obligations::NamedQuery;

void RenumberNetCode() {
    OrgRecord& edit = g_kshOrgEdt.org;
    uint16_t opened = 0;
    int32_t oldCode = 0;
    MeroFD orgRcd = DataField("OrgEdt_Rcd", &edit.rcd, kTypeInt32);
    MeroFD openedField = DataField("KshOrgDtBeg", &opened, kTypeDate);
    MeroFD oldCodeField = DataField("KshOrgKPOL", &oldCode, kTypeInt32);
    {
        NamedQuery query(sql::kRenumberedOrg, {&orgRcd}, {&openedField, &oldCodeField});
        if (!query.Run() || !query.Next()) return;
    }
    int day = 0;
    int month = 0;
    int year = 0;
    // Only the year is used on its own: an opening date of 15 March 2021 gives yearValue 2021.
    rt::XDateSplit(opened, &day, &month, &year);
    int32_t yearValue = year;
    MeroFD newCode = DataField("OrgEdt_KPOL", &edit.kpol, kTypeInt32);
    MeroFD yearField = DataField("year", &yearValue, kTypeInt32);
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Missing server information counts as Microsoft SQL Server, like server type 1; other types
    // take the Oracle forms.
    const sql::RenumberStatements& statements =
        info == nullptr || info->serverType == 1 ? sql::kRenumberMsSql : sql::kRenumberOracle;
    // A failed statement is reported by the query; the others still run.
    for (const sql::Statement& statement : statements.forms) {
        NamedQuery query(statement, {&newCode, &oldCodeField, &yearField, &openedField}, {});
        query.Run();
    }
}

}  // namespace velta::network
