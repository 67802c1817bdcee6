/*
 * Moves a document's marked working rows between SQL statements and memory. A MarkedRowFields
 * object owns one row buffer and the field descriptors that point into it. Reading copies that
 * buffer into a vector once per fetched row, and writing binds the same descriptors as parameters,
 * so a caller loads `row` before it calls WriteRow.
 */
#include "marked_rows.h"

#include <algorithm>

#include "module_fields.h"
#include "named_query.h"
#include "row_sum_fields.h"

namespace velta::estimates {

MarkedRowFields::MarkedRowFields()
    : fields_{DataField("KshTmpD_Rcd", &row.rcd, kTypeInt32),      DataField("KshTmpD_ParRcd", &row.parRcd, kTypeInt64),
              DataField("KshTmpD_KEKVRcd", &row.kekv, kTypeInt32), DataField("KshTmpD_KPKVRcd", &row.kpkv, kTypeInt32),
              DataField("KshTmpD_OrgRcd", &row.org, kTypeInt32),   DataField("KshTmpD_KDBRcd", &row.kdb, kTypeInt32)} {
    // The keys fill slots 0 to 5, so the sums start at index 6.
    const SumFields sums = SumFieldsOf(kRowSumNames, row.sums);
    std::copy(sums.begin(), sums.end(), fields_.begin() + kKeys);
}

void MarkedRowFields::AddTo(rt::FdList& list) {
    for (MeroFD& field : fields_) list.Add(&field);
}

bool WriteRow(const obligations::Statement& statement, MarkedRowFields& fields, std::initializer_list<MeroFD*> params) {
    obligations::NamedQuery query(statement, params, {});
    fields.AddTo(query.Params());
    return query.Run(rt::StatementUse::kChangesRows);
}

bool ReadMarkedRows(const obligations::Statement& statement, std::vector<MarkedRow>& rows) {
    MarkedRowFields fields;
    obligations::NamedQuery query(statement, {&g_prmKshStation, &g_prmKshDocRcd}, fields.All());
    // Rows are appended to what the vector already holds, and a failed run leaves it untouched.
    if (!query.Run()) return false;
    while (query.Next()) rows.push_back(fields.row);
    return true;
}

}  // namespace velta::estimates
