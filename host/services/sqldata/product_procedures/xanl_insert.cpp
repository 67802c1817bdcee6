/*
 * Looks up an analytic item by card, level, owner and reference, and creates it when the mode
 * allows. Both statements share the full argument list and write to the same number, so the answer
 * has one shape whether the item was found, created or absent.
 */
#include "sqldata/product_procedures/xanl_insert.h"

#include "sqldata/product_procedures/procedure_statement.h"

#include <string>
#include <variant>

namespace velta::sql {

namespace {

constexpr size_t kArguments = 8;
constexpr int64_t kLookOnly = 1;
constexpr int64_t kCreate = 0;
constexpr const char* kAnswerColumn = "cXAnl_Rcd";

const char* const kFind =
    "SELECT XANL_RCD FROM XANL WHERE XAnl_CdCrd = ?2 AND XAnl_Lvl = ?3 AND XANL_OWN = ?4 AND XAnl_RcdR = ?6";
// MAX without grouping gives a row even for an empty table, so the first item gets 1; with a
// largest number of 41 the next gets 42. RETURNING passes it back.
const char* const kInsert =
    "INSERT INTO XANL (XANL_RCD, XAnl_CdCrd, XAnl_Lvl, XANL_OWN, XANL_CD, XAnl_RcdR, XANL_NM, XAnl_Del)"
    " SELECT IFNULL(MAX(XANL_RCD), 0) + 1, ?2, ?3, ?4, ?5, ?6, ?7, 0 FROM XANL RETURNING XANL_RCD";

}  // namespace

ProcedureResult InsertAnalyticItem(sqlite3* db, const std::vector<CallValue>& arguments) {
    const int64_t* mode = arguments.size() == kArguments ? std::get_if<int64_t>(&arguments[7]) : nullptr;
    if (mode == nullptr || (*mode != kLookOnly && *mode != kCreate))
        return {{}, {}, "spSsuXAnlInsert needs item, card, level, owner, code, reference, name and mode 0 or 1"};
    // The look and the insert are one in the caller's write transaction.
    int64_t number = 0;
    std::string error = RunProcedureStatement(db, kFind, arguments, &number);
    // Numbers given out here start at 1, so 0 can stand for "not found".
    if (error.empty() && number == 0 && *mode == kCreate)
        error = RunProcedureStatement(db, kInsert, arguments, &number);
    if (!error.empty()) return {{}, {}, error};
    return {{kAnswerColumn}, {{number}}, {}};
}

}  // namespace velta::sql
