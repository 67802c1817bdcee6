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
const char* const kInsert =
    "INSERT INTO XANL (XANL_RCD, XAnl_CdCrd, XAnl_Lvl, XANL_OWN, XANL_CD, XAnl_RcdR, XANL_NM, XAnl_Del)"
    " SELECT IFNULL(MAX(XANL_RCD), 0) + 1, ?2, ?3, ?4, ?5, ?6, ?7, 0 FROM XANL RETURNING XANL_RCD";

ProcedureResult Answer(int64_t number) { return {{kAnswerColumn}, {{number}}, {}}; }

// Looks for the item, inserting it when missing, in a savepoint of the caller's transaction (the
// data set runs every procedure in one).
ProcedureResult FindOrCreate(sqlite3* db, const std::vector<CallValue>& arguments) {
    if (sqlite3_exec(db, "SAVEPOINT spSsuXAnlInsert", nullptr, nullptr, nullptr) != SQLITE_OK)
        return {{}, {}, sqlite3_errmsg(db)};
    int64_t number = 0;
    std::string error = RunProcedureStatement(db, kFind, arguments, &number);
    if (error.empty() && number == 0) error = RunProcedureStatement(db, kInsert, arguments, &number);
    if (error.empty() && sqlite3_exec(db, "RELEASE spSsuXAnlInsert", nullptr, nullptr, nullptr) == SQLITE_OK)
        return Answer(number);
    if (error.empty()) error = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK TO spSsuXAnlInsert; RELEASE spSsuXAnlInsert", nullptr, nullptr, nullptr);
    return {{}, {}, error};
}

}  // namespace

ProcedureResult InsertAnalyticItem(sqlite3* db, const std::vector<CallValue>& arguments) {
    const int64_t* mode = arguments.size() == kArguments ? std::get_if<int64_t>(&arguments[7]) : nullptr;
    if (mode == nullptr || (*mode != kLookOnly && *mode != kCreate))
        return {{}, {}, "spSsuXAnlInsert needs item, card, level, owner, code, reference, name and mode 0 or 1"};
    if (*mode == kCreate) return FindOrCreate(db, arguments);
    int64_t number = 0;
    if (std::string error = RunProcedureStatement(db, kFind, arguments, &number); !error.empty())
        return {{}, {}, error};
    return Answer(number);
}

}  // namespace velta::sql
