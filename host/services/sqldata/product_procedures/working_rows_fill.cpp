#include "sqldata/product_procedures/working_rows_fill.h"

#include "sqldata/product_procedures/procedure_statement.h"

#include <iterator>
#include <string>
#include <variant>

namespace velta::sql {

namespace {

constexpr size_t kArguments = 6;

// The permanent rows of each document type, as the columns KshTmpD copies: row record, the four
// keys, the twelve months, the annual sum, the months' total, operation code, comment, mark.
// ?2 is the document record.
const char* const kSources[] = {
    // 1: an estimate's rows.
    "SELECT KshDet_Rcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd, KshDet_KDBRcd, KshDet_Sum1, KshDet_Sum2,"
    " KshDet_Sum3, KshDet_Sum4, KshDet_Sum5, KshDet_Sum6, KshDet_Sum7, KshDet_Sum8, KshDet_Sum9, KshDet_Sum10,"
    " KshDet_Sum11, KshDet_Sum12, KshDet_SumY, KshDet_SumI, KshDet_CdOpr, '', 0"
    " FROM KshDet WHERE KshDet_KshRcd = ?2",
    // 2: a change certificate's rows.
    "SELECT ChngDet_Rcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum1,"
    " ChngDet_Sum2, ChngDet_Sum3, ChngDet_Sum4, ChngDet_Sum5, ChngDet_Sum6, ChngDet_Sum7, ChngDet_Sum8,"
    " ChngDet_Sum9, ChngDet_Sum10, ChngDet_Sum11, ChngDet_Sum12, ChngDet_SumY, ChngDet_SumI, ChngDet_CdOpr, '', 0"
    " FROM KshChngDet WHERE ChngDet_ChngRcd = ?2",
    // 3: a distribution: a row for each line of its estimate, with the sum saved for the line's keys
    // (one sum, kept as the annual sum), then the saved rows no line of the estimate has.
    "SELECT IFNULL(DstrDet_Rcd, 0), l.kekv, l.kpkv, l.org, l.kdb, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,"
    " IFNULL(DstrDet_Sum, 0), 0, IFNULL(DstrDet_CdOpr, 0), IFNULL(DstrDet_Cmt, ''), IFNULL(DstrDet_Auto, 0)"
    " FROM (SELECT DISTINCT KshDet_KEKVRcd kekv, KshDet_KPKVRcd kpkv, KshDet_OrgRcd org, KshDet_KDBRcd kdb"
    " FROM KshDet INNER JOIN KshDistr ON KshDet_KshRcd = Distr_KshRcd WHERE Distr_Rcd = ?2) l"
    " LEFT JOIN KshDstrDet ON DstrDet_DstrRcd = ?2 AND DstrDet_KEKVRcd = l.kekv AND DstrDet_KPKVRcd = l.kpkv"
    " AND DstrDet_OrgRcd = l.org AND DstrDet_KDBRcd = l.kdb"
    " UNION ALL "
    "SELECT DstrDet_Rcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd, DstrDet_KDBRcd, 0, 0, 0, 0, 0, 0, 0, 0,"
    " 0, 0, 0, 0, DstrDet_Sum, 0, DstrDet_CdOpr, IFNULL(DstrDet_Cmt, ''), IFNULL(DstrDet_Auto, 0)"
    " FROM KshDstrDet INNER JOIN KshDistr ON Distr_Rcd = DstrDet_DstrRcd WHERE DstrDet_DstrRcd = ?2"
    " AND NOT EXISTS (SELECT 1 FROM KshDet WHERE KshDet_KshRcd = Distr_KshRcd AND KshDet_KEKVRcd = DstrDet_KEKVRcd"
    " AND KshDet_KPKVRcd = DstrDet_KPKVRcd AND KshDet_OrgRcd = DstrDet_OrgRcd AND KshDet_KDBRcd = DstrDet_KDBRcd)",
};

const char* const kRemoveEarlier =
    "DELETE FROM KshTmpD WHERE KshTmpD_Station = ?1 AND KshTmpD_DocRcd = ?2 AND KshTmpD_TypDoc = ?3";

// New row ids continue after the largest of the table, in the order of the permanent rows, then of
// the keys (the lines a distribution has not saved yet).
std::string InsertText(const char* source) {
    return std::string(
               "WITH r(c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18,"
               " c19, c20, c21) AS (") +
           source +
           ") INSERT INTO KshTmpD (KshTmpD_Rcd, KshTmpD_Station, KshTmpD_ParRcd, KshTmpD_TypDoc, KshTmpD_DocRcd,"
           " KshTmpD_KEKVRcd, KshTmpD_KPKVRcd, KshTmpD_OrgRcd, KshTmpD_KDBRcd, KshTmpD_Sum1, KshTmpD_Sum2,"
           " KshTmpD_Sum3, KshTmpD_Sum4, KshTmpD_Sum5, KshTmpD_Sum6, KshTmpD_Sum7, KshTmpD_Sum8, KshTmpD_Sum9,"
           " KshTmpD_Sum10, KshTmpD_Sum11, KshTmpD_Sum12, KshTmpD_SumY, KshTmpD_SumI, KshTmpD_CdOpr, KshTmpD_Cmt,"
           " KshTmpD_Auto, KshTmpD_Mod, KshTmpD_Mod2)"
           " SELECT (SELECT IFNULL(MAX(KshTmpD_Rcd), 0) FROM KshTmpD) + ROW_NUMBER() OVER (ORDER BY c0, c1, c2, c3, "
           "c4), ?1, c0, ?3,"
           " ?2, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20, c21, 0, 0"
           " FROM r";
}

}  // namespace

ProcedureResult FillWorkingRows(sqlite3* db, const std::vector<CallValue>& arguments) {
    const int64_t* type = arguments.size() == kArguments ? std::get_if<int64_t>(&arguments[2]) : nullptr;
    if (type == nullptr || *type < 1 || *type > static_cast<int64_t>(std::size(kSources)))
        return {{}, {}, "spKshTmpDFill needs station, document, type 1 to 3, year bounds and KDB flag"};
    for (const std::string& text : {std::string(kRemoveEarlier), InsertText(kSources[*type - 1])}) {
        if (std::string error = RunProcedureStatement(db, text, arguments); !error.empty()) return {{}, {}, error};
    }
    return {};
}

}  // namespace velta::sql
