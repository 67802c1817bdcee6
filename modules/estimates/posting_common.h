// What the posting runs of both document kinds share: the kinds' constants, the storage place, the
// row query, the site code a run changes and gives back, the generation of one row's postings and
// its parameter block.
#pragma once

#include <cstdint>
#include <optional>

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

// A storage place of LANTEM: its handle and flag byte (0x10 default, 0x02 link mode 1).
struct StoragePlace {
    int32_t handle = 0;
    uint8_t flags = 0;
    int LinkMode() const { return (flags & 0x02) != 0 ? 1 : 2; }
    int KeepFlag() const { return flags & 0x02; }
};
std::optional<StoragePlace> DefaultStoragePlace(const PostingKind& kind);
std::optional<StoragePlace> ChosenStoragePlace(const PostingKind& kind);
// LANTEM prepares the place and answers its flag byte.
void OperateStoragePlace(StoragePlace& place);

// A row query of the document in the buffers; each row read fills the posting variables.
class PostingRows {
public:
    PostingRows(const PostingKind& kind, const obligations::Statement& statement);
    bool Run() { return query_.Run(); }
    bool Next();
    int64_t Count();
    int32_t site() const { return site_; }
    int32_t row() const { return static_cast<int32_t>(row_); }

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
// Central management of the site ("Central_Manag" on).
bool CentralManagement();

// The row's posting parameters stored with PELDOR.
void SaveRowParams(const PostingKind& kind, int32_t row, uint16_t date, int32_t handle);

}  // namespace velta::estimates
