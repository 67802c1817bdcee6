// What the posting runs of both document kinds share: the kinds' constants, the document and row
// query the ledger run takes, and the generation of one row's postings.
#pragma once

#include <cstdint>

#include "ledger_run.h"
#include "named_query.h"
#include "posting_statements.h"
#include "velta/abi/fd.h"

namespace velta::estimates {

struct PostingKind {
    int16_t docCode;
    TableDescr* header;
    const char* headerColumn;  // the header record, a parameter of the row queries
    int32_t* headerRecord;
    const char* rowColumn;
    const sql::PostingRowStatements* rows;
    int16_t storageKind;
    bool change;
    MeroFD* operationSum;             // "pSmOpr" of the kind
    int (*generate)(int32_t handle);  // the postings of the row query's current row
};
extern const PostingKind kChangePosting;
extern const PostingKind kEstimatePosting;

// "pSumDoc": the sum of a row's generated postings.
MeroFD* DocumentSum();
// The certificate's number; none for an estimate.
const char* DocumentNumber(const PostingKind& kind);
// The certificate's date; the server date for an estimate.
uint16_t PostingDate(const PostingKind& kind);

// The document of the kind in the buffers, as PELDOR knows it.
obligations::LedgerDocument LedgerDocumentOf(const PostingKind& kind);

// A row query of the document in the buffers; each row read fills the posting variables.
class PostingRows final : public obligations::LedgerRows {
public:
    PostingRows(const PostingKind& kind, const obligations::Statement& statement);
    bool Run() override { return query_.Run(); }
    bool Next() override;
    int64_t Count() override;
    int32_t site() const override { return site_; }
    int32_t row() const override { return static_cast<int32_t>(row_); }

private:
    int32_t site_ = 0;
    int64_t row_ = 0;
    MeroFD siteField_;
    MeroFD rowField_;
    obligations::NamedQuery query_;
};

// Both all-rows runs clear the detail filter for good.
void ClearDetailFilter();
// KSH_CDSTE and KSH_SRK of the workstation's site.
void FillRunSiteFields();

}  // namespace velta::estimates
