/*
 * Holds what posting runs of estimates and change certificates share. Two PostingKind constants
 * carry the differences between them, and the functions here read those instead of branching on
 * the document. PostingRows reads the rows of the document in the buffers; its Next records the
 * current row in a file-level variable, from which the generators later take it. A row must
 * therefore be read before its postings are generated, and two row queries cannot be advanced in
 * turn without changing each other's current row.
 */
#include "posting_common.h"

#include "estimate_tables.h"
#include "module_fields.h"
#include "namesake_fields.h"
#include "obligation_tables.h"
#include "organisation_network/exports.h"
#include "posting.h"
#include "posting_fields.h"
#include "table_definition.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/values.h"
#include "velta/window_helpers.h"

namespace velta::estimates {

namespace {

using obligations::kSum;
using obligations::StoredField;

int64_t g_sumDoc;
// Both kinds name their operation sum pSmOpr but keep separate storage; PostingKind::operationSum
// selects the right field.
int64_t g_changeOperationSum;
int64_t g_estimateOperationSum;
uint16_t g_postingDate;
MeroFD g_sumDocField = StoredField("pSumDoc", nullptr, &g_sumDoc, kSum);
MeroFD g_changeOperationSumField = StoredField("pSmOpr", nullptr, &g_changeOperationSum, kSum);
MeroFD g_estimateOperationSumField = StoredField("pSmOpr", nullptr, &g_estimateOperationSum, kSum);
MeroFD g_postingDateField = StoredField("pDtPrw", nullptr, &g_postingDate, obligations::kDate);

// The row of the row query that the last read made current.
int32_t g_currentRow;

// The row's postings generated under the storage place, dated for the run.
int GenerateRowPostings(const PostingKind& kind, int32_t handle, int32_t row, uint16_t date) {
    static rt::Proxy<decl::peldor::f_Entry_GenPrw_> f_Entry_GenPrw_;
    // Only the handle is known here, so a place is rebuilt around it with 0 as its second value
    // and made operative before the postings are generated.
    obligations::StoragePlace place{handle, 0};
    obligations::OperateStoragePlace(place);
    const uint8_t currency = rt::XSystemInfo().nationalCurrency;
    return f_Entry_GenPrw_(handle, kind.operationSum, currency, date, nullptr, 0, kind.docCode, 0, row, 0, 0);
}

}  // namespace

// The header's record is kept as a pointer into the table buffer, so this constant follows
// whichever certificate is loaded. The generate member leads back to the function that passes this
// same kind on.
const PostingKind kChangePosting = {.docCode = 336,
                                    .header = &g_kshChangesTable,
                                    .headerColumn = "KshChng_Rcd",
                                    .headerRecord = &g_kshChanges.rcd,
                                    .rowColumn = "ChngDet_Rcd",
                                    .rows = &sql::kChangePostingRows,
                                    .storageKind = 6,
                                    .change = true,
                                    .operationSum = &g_changeOperationSumField,
                                    .generate = GenChangeRowPostings};
const PostingKind kEstimatePosting = {.docCode = 338,
                                      .header = &g_tervaneTable,
                                      .headerColumn = "Tervane_Rcd",
                                      .headerRecord = &g_tervane.rcd,
                                      .rowColumn = "KshDet_Rcd",
                                      .rows = &sql::kEstimatePostingRows,
                                      .storageKind = 2,
                                      .change = false,
                                      .operationSum = &g_estimateOperationSumField,
                                      .generate = GenEstimateRowPostings};

MeroFD* DocumentSum() { return &g_sumDocField; }

// An estimate gives an empty string, not null.
const char* DocumentNumber(const PostingKind& kind) { return kind.change ? g_kshChanges.portion : ""; }

// A certificate's date comes from the loaded header, so it is the same however late the run is; an
// estimate asks the server at each call.
uint16_t PostingDate(const PostingKind& kind) { return kind.change ? g_kshChanges.dt : maltorn::s_GetSrvDateTime_(0); }

// The record number is read through the pointer at the time of the call, so the header has to be
// in the buffers by then.
obligations::LedgerDocument LedgerDocumentOf(const PostingKind& kind) {
    return {.code = kind.docCode,
            .header = kind.header,
            .record = *kind.headerRecord,
            .number = DocumentNumber(kind),
            .handsHeaderBlock = false};
}

// The query receives the addresses of siteField_ and rowField_, and these point at site_ and row_.
// The members are declared in that order, so the fields exist before the query is built and
// outlive it. The header column, the filters and the working row's keys are passed as parameters.
PostingRows::PostingRows(const PostingKind& kind, const obligations::Statement& statement)
    : siteField_(DataField("KshOrg_CdSte", &site_, kTypeInt32)),
      rowField_(DataField(kind.rowColumn, &row_, kTypeInt64)),
      query_(statement,
             {obligations::FieldOf(*kind.header, kind.headerColumn), &g_prmKshMyNetCd, &g_prmKshKEKV, &g_prmKshKPKV,
              &g_prmKshOrg, &g_prmKshKDB, &g_postingDateField, obligations::FieldOf(g_kshTmpDTable, "KshTmpD_ParRcd"),
              obligations::FieldOf(g_kshTmpDTable, "KshTmpD_KEKVRcd")},
             {&siteField_, &rowField_}) {
    // RowPostingFields ends with a null pointer; its fields join the results after the site and
    // the row.
    for (MeroFD* const* field = RowPostingFields(); *field != nullptr; ++field) query_.Results().Add(*field);
    if (!kind.change) g_postingDate = maltorn::s_GetSrvDateTime_(0);
}

// Moving on publishes the row: its number goes to g_currentRow for the generators, and
// SharePostingFields runs once the new values are in. At the end of the rows g_currentRow keeps
// the last one.
bool PostingRows::Next() {
    if (!query_.Next()) return false;
    g_currentRow = row();
    SharePostingFields();
    return true;
}

// Gives 0 while the query has no data set.
int64_t PostingRows::Count() { return query_.DataSet() != nullptr ? rt::YRecCount(query_.DataSet()) : 0; }

// Zero means no restriction, so the same row statements then cover the whole document. The values
// are not restored afterwards.
void ClearDetailFilter() {
    g_values.kdb = 0;
    g_values.org = 0;
    g_values.kpkv = 0;
    g_values.kekv = 0;
}

int FillPostingSiteCode() {
    int32_t site = rt::XSite();
    MeroFD param = DataField("pCdSte", &site, kTypeInt32);
    obligations::NamedQuery query(sql::kPostingSite, {&param}, {PostingSiteCode()});
    // The code is emptied before the query runs, and the copy to the namesakes follows whether or
    // not a site was found, so a failed lookup leaves no code from an earlier site in them.
    rt::XClearFld(PostingSiteCode());
    const bool found = query.Run() && query.Next();
    obligations::CopyToNamesakes(PostingSiteCode());
    return found ? 1 : 0;
}

void FillRunSiteFields() {
    static rt::Proxy<decl::molvex::KshGetRMByCdSte_> KshGetRMByCdSte_;
    FillPostingSiteCode();
    // The lookup result is narrowed to int8_t, the width used here for the posting variable, and
    // then copied to the fields of the same name.
    g_posting.srk = static_cast<int8_t>(KshGetRMByCdSte_(rt::XSite()));
    obligations::CopyToNamesakes(PostingSrk());
}

// Works on the row last read by PostingRows::Next, whichever kind of query read it, so the current
// query has to be one over certificate rows.
int GenChangeRowPostings(int32_t handle) {
    return GenerateRowPostings(kChangePosting, handle, g_currentRow, PostingDate(kChangePosting));
}
int GenEstimateRowPostings(int32_t handle) {
    return GenerateRowPostings(kEstimatePosting, handle, g_currentRow, PostingDate(kEstimatePosting));
}

}  // namespace velta::estimates
