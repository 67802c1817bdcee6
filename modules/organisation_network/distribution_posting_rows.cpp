/*
 * Reads a distribution's rows one at a time and puts their values where the posting takes them
 * from. The constructor binds the header, the net code, the filter, the date and the current saved
 * row as parameters; Run then opens the statement chosen by the row kind, and a successful Next
 * leaves the site and row number in the object. For kinds other than withdrawal the row also lands
 * in g_distrPosting and is copied to its namesake fields. That struct is global, so its values
 * last only until the next read, and two such readers at once would overwrite each other.
 */
#include "distribution_posting_rows.h"

#include <array>

#include "distribution_store.h"
#include "estimate_tables.h"
#include "namesake_fields.h"
#include "network_tables.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/tables.h"
#include "window_values.h"

namespace velta::network {

// Zeroed at program start, which means that no row is filtered out until a key is set.
DistrRowFilter g_distrFilter;
DistrPostingValues g_distrPosting;

namespace {

using obligations::kDate;
using obligations::kInt32;
using obligations::kInt64;
using obligations::kInt8;
using obligations::kSum;
using obligations::StoredField;
using obligations::TextField;

constexpr size_t kPostingFields = 15;

// The constructor of DistrPostingRows picks these by index, so their order has to stay KEKV, KPKV,
// organisation, KDB. They hold addresses inside g_distrFilter, not copies of the keys.
MeroFD g_filterFields[] = {
    StoredField("prmKshKEKV", nullptr, &g_distrFilter.kekv, kInt32),
    StoredField("prmKshKPKV", nullptr, &g_distrFilter.kpkv, kInt32),
    StoredField("prmKshOrg", nullptr, &g_distrFilter.org, kInt32),
    StoredField("prmKshKDB", nullptr, &g_distrFilter.kdb, kInt32),
};

// In the row queries' column order after the site and the row.
constinit std::array<MeroFD, kPostingFields> g_postingFields = [] {
    // The fields point into g_distrPosting, so reading a result row writes the struct directly. A
    // new column needs its place here, in the statements and in kPostingFields, and kSumField has
    // to follow if the column stands before the sum.
    DistrPostingValues& v = g_distrPosting;
    return std::array<MeroFD, kPostingFields>{TextField("KSH_DOCNMR", nullptr, v.docNmr),
                                              StoredField("KSH_DOCDT", nullptr, &v.docDt, kDate),
                                              StoredField("KSH_FOND", nullptr, &v.fond, kInt8),
                                              StoredField("KSH_BJT", nullptr, &v.bjt, kInt8),
                                              TextField("KSH_ORGREG", nullptr, v.orgReg),
                                              TextField("KSH_ORGNM", nullptr, v.orgNm),
                                              TextField("KSH_ORGSTE", nullptr, v.orgSte),
                                              StoredField("KSH_ORGSRK", nullptr, &v.orgSrk, kInt8),
                                              StoredField("KSH_ORGKRK", nullptr, &v.orgKrk, kInt32),
                                              TextField("KSH_KEKV", nullptr, v.kekv),
                                              TextField("KSH_KPKV", nullptr, v.kpkv),
                                              TextField("KSH_KDB", nullptr, v.kdb),
                                              StoredField("KSH_SUMRSP", nullptr, &v.sumRsp, kSum),
                                              StoredField("KSH_IDDOC", nullptr, &v.idDoc, kInt32),
                                              StoredField("KSH_IDROW", nullptr, &v.idRow, kInt64)};
}();

// Index of KSH_SUMRSP in the array above, counted from 0: KSH_DOCNMR is 0, KSH_KDB is 11 and the
// sum is 12.
constexpr size_t kSumField = 12;

const obligations::Statement& StatementOf(DistrRows rows) {
    switch (rows) {
        case DistrRows::kWithdrawn:
            return sql::kDistrRowsWithdrawn;
        case DistrRows::kOne:
            return sql::kDistrRowPosted;
        case DistrRows::kPosted:
        default:
            return sql::kDistrRowsPosted;
    }
}

}  // namespace

// The pointers refer to static fields that live as long as the program; the caller gets a list of
// them but does not own them.
std::vector<FdHead*> DistrFilterFields() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_filterFields) entries.push_back(&field);
    return entries;
}

std::vector<FdHead*> DistrPostingEntries() {
    std::vector<FdHead*> entries;
    for (MeroFD& field : g_postingFields) entries.push_back(&field);
    return entries;
}

MeroFD* DistrPostingSum() { return &g_postingFields[kSumField]; }

// The query gets the addresses of date_, site_, row_ and of the three member fields. They
// therefore have to be declared before query_ in the class, and a copied object would still have a
// query that writes into the first one.
DistrPostingRows::DistrPostingRows(DistrRows rows, uint16_t date)
    : rows_(rows),
      date_(date),
      dateField_(DataField("pDtPrw", &date_, kTypeDate)),
      siteField_(DataField("KshOrg_CdSte", &site_, kTypeInt32)),
      rowField_(DataField("DstrDet_Rcd", &row_, kTypeInt64)),
      query_(StatementOf(rows),
             {DistrField("Distr_Rcd"), WindowField("prmKshMyNetCd"), &g_filterFields[0], &g_filterFields[1],
              &g_filterFields[2], &g_filterFields[3], &dateField_,
              obligations::FieldOf(estimates::g_kshTmpDTable, "KshTmpD_ParRcd")},
             {&siteField_, &rowField_}) {
    // The withdrawal statement gives just the site and the row number. The other kinds read 17
    // columns: those two and then the 15 posting fields, in array order.
    if (rows == DistrRows::kWithdrawn) return;
    for (MeroFD& field : g_postingFields) query_.Results().Add(&field);
}

bool DistrPostingRows::Next() {
    if (!query_.Next()) return false;
    // A withdrawal leaves g_distrPosting and the namesake fields as they were, because no posting
    // values were read for it.
    if (rows_ != DistrRows::kWithdrawn)
        for (MeroFD& field : g_postingFields) obligations::CopyToNamesakes(&field);
    return true;
}

// Gives 0 as long as the query has no data set, so it is useful only after Run.
int64_t DistrPostingRows::Count() { return query_.DataSet() != nullptr ? rt::YRecCount(query_.DataSet()) : 0; }

}  // namespace velta::network
