/*
 * Binds the KSH_ posting names to the members of one global value block, so that a query writing
 * through the field descriptors and code reading the struct see the same memory. The descriptors
 * and the pointer list over them are built at compile time. Row queries take the list, the
 * dictionary takes its entries from the same descriptors, and a last step copies the current
 * values to namesake fields once they have been filled.
 */
#include "posting_fields.h"

#include <array>

#include "namesake_fields.h"
#include "table_fields.h"

namespace velta::estimates {

// Zeroed at start-up and overwritten by each row fetched. The descriptors below hold addresses of
// its members, so it describes one row at a time.
PostingValues g_posting;

namespace {

constexpr const char* kMonthNames[kMonths] = {"KSH_SUM1", "KSH_SUM2",  "KSH_SUM3",  "KSH_SUM4",
                                              "KSH_SUM5", "KSH_SUM6",  "KSH_SUM7",  "KSH_SUM8",
                                              "KSH_SUM9", "KSH_SUM10", "KSH_SUM11", "KSH_SUM12"};

constexpr MeroFD Sum(const char* name, int64_t* storage) { return StoredField(name, nullptr, storage, kSum); }

// Constant-initialised: the dictionaries of other files take these fields at start-up.
constexpr std::array<MeroFD, kRowPostingFields> RowFields() {
    PostingValues& v = g_posting;
    std::array<MeroFD, kRowPostingFields> fields{TextField("KSH_DOCNMR", nullptr, v.docNmr),
                                                 StoredField("KSH_DOCDT", nullptr, &v.docDt, kDate),
                                                 StoredField("KSH_DETAIL", nullptr, &v.detail, kInt8),
                                                 StoredField("KSH_FOND", nullptr, &v.fond, kInt8),
                                                 StoredField("KSH_BJT", nullptr, &v.bjt, kInt8),
                                                 StoredField("KSH_YEAR", nullptr, &v.year, kInt16),
                                                 TextField("KSH_ORGREG", nullptr, v.orgReg),
                                                 TextField("KSH_ORGNM", nullptr, v.orgNm),
                                                 TextField("KSH_ORGSTE", nullptr, v.orgSte),
                                                 StoredField("KSH_ORGSRK", nullptr, &v.orgSrk, kInt8),
                                                 StoredField("KSH_ORGKRK", nullptr, &v.orgKrk, kInt32),
                                                 TextField("KSH_KEKV", nullptr, v.kekv),
                                                 TextField("KSH_KPKV", nullptr, v.kpkv),
                                                 TextField("KSH_KDB", nullptr, v.kdb)};
    // Fourteen fields stand in the initialiser above, at 0 to 13, so the months take 14 to 25. The
    // annual sum is then 26, KSH_IDDOC 27 and KSH_IDROW 28, which fills the 29 places. A field
    // added to the initialiser moves this number and kRowPostingFields with it.
    constexpr int kFirstSum = 14;
    for (int month = 0; month < kMonths; ++month) fields[kFirstSum + month] = Sum(kMonthNames[month], &v.sum[month]);
    fields[kFirstSum + kMonths] = Sum("KSH_SUMY", &v.sumY);
    fields[kFirstSum + kMonths + 1] = StoredField("KSH_IDDOC", nullptr, &v.idDoc, kInt32);
    fields[kFirstSum + kMonths + 2] = StoredField("KSH_IDROW", nullptr, &v.idRow, kInt64);
    return fields;
}

constinit std::array<MeroFD, kRowPostingFields> g_rowFields = RowFields();
// One pointer longer than the field array: the place at index 29 stays null and ends the list for
// code that walks it without a count.
constinit std::array<MeroFD*, kRowPostingFields + 1> g_rowList = [] {
    std::array<MeroFD*, kRowPostingFields + 1> list{};
    for (int i = 0; i < kRowPostingFields; ++i) list[i] = &g_rowFields[i];
    return list;
}();
constinit MeroFD g_cdSte = TextField("KSH_CDSTE", nullptr, g_posting.cdSte);
constinit MeroFD g_srk = StoredField("KSH_SRK", nullptr, &g_posting.srk, kInt8);
constinit MeroFD g_sumRsp = Sum("KSH_SUMRSP", &g_posting.sumRsp);

}  // namespace

MeroFD* const* RowPostingFields() { return g_rowList.data(); }
MeroFD* PostingSiteCode() { return &g_cdSte; }
MeroFD* PostingSrk() { return &g_srk; }

// The 29 row fields come first, then the three that no row query fills through RowPostingFields,
// which makes 32. The pointers refer to descriptors of this file, so they outlive the returned
// vector.
std::vector<FdHead*> PostingEntries() {
    std::vector<FdHead*> entries(g_rowFields.size());
    for (size_t i = 0; i < g_rowFields.size(); ++i) entries[i] = &g_rowFields[i];
    entries.push_back(&g_cdSte);
    entries.push_back(&g_srk);
    entries.push_back(&g_sumRsp);
    return entries;
}

// Copies what the fields hold at the moment of the call, so it belongs after the row and the site
// fields are filled. KSH_SUMRSP is a dictionary entry but is not copied here.
void SharePostingFields() {
    for (MeroFD& field : g_rowFields) obligations::CopyToNamesakes(&field);
    obligations::CopyToNamesakes(&g_cdSte);
    obligations::CopyToNamesakes(&g_srk);
}

}  // namespace velta::estimates
