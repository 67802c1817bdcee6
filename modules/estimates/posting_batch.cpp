// Posting and recall of a document's rows, all of them or those the detail filter selects.
#include "ledger_run.h"
#include "posting.h"
#include "posting_common.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

// The header table positioned on the document for the run, its state given back after it.
class HeaderPosition {
public:
    // The state is saved before the index and key calls move the table; the member's destructor
    // restores it when the run ends, on early returns too.
    explicit HeaderPosition(const PostingKind& kind) : state_(kind.header, 1) {
        rt::XSetIndex(kind.header, 1, __FILE_NAME__, __LINE__);
        rt::XGetKey(kind.header, __FILE_NAME__, __LINE__);
    }

private:
    rt::ScopeState state_;
};

// A row whose postings cannot all be generated or stored is left out whole and reported.
int PostQueryRows(const PostingKind& kind, bool all, const obligations::StoragePlace& place) {
    PostingRows rows(kind, kind.rows->batch);
    HeaderPosition position(kind);
    // The filter fields are parameters of the row query, so they are zeroed before Run; for a run
    // over selected rows they keep the user's values.
    if (all) ClearDetailFilter();
    if (!rows.Run()) return 0;
    FillRunSiteFields();
    const uint16_t date = PostingDate(kind);
    const bool rowSites = obligations::CentralManagement();
    const obligations::LedgerRunEnd end =
        obligations::PostLedgerRows(LedgerDocumentOf(kind), rows, place, date, rowSites, DocumentSum(), [&](int32_t) {
            // The lambda ignores its argument: generate takes the row that PostingRows::Next last
            // made current. A result of 0 means failure, while success with a count of 0 is
            // reported as kNone, a row without postings.
            if (kind.generate(place.handle) == 0) return obligations::RowPostings::kFailed;
            return CountGeneratedPostings(DocumentSum()) == 0 ? obligations::RowPostings::kNone
                                                              : obligations::RowPostings::kGenerated;
        });
    // Only a stopped run gives 2; other endings give 0, as do a failed query above and a refusal
    // in PostRows.
    return end == obligations::LedgerRunEnd::kStopped ? 2 : 0;
}

// The closing message comes also when the storage place could not be prepared.
int PostRows(const PostingKind& kind, bool all) {
    if (!obligations::LedgerRunConfirmed(all ? "Провести все строки документа в главную книгу?"
                                             : "Провести выбранные строки документа в главную книгу?"))
        return 0;
    rt::XClearFld(DocumentSum());
    std::optional<obligations::StoragePlace> place = obligations::DefaultStoragePlace(0, kind.storageKind);
    // A place is asked from ChosenStoragePlace only when the default lookup gives none. If that is
    // empty as well, the run ends here without the closing message.
    if (!place.has_value()) place = obligations::ChosenStoragePlace(kind.storageKind);
    if (!place.has_value()) return 0;
    int result = 0;
    {
        // The link lives only for this block, so it has ended before the closing message appears.
        const rt::EnvLinkScope link;
        // The callback writes its outcome through the captured result, which stays 0 if the
        // callback is not run.
        obligations::PostUnderStoragePlace(*place, [&] { result = PostQueryRows(kind, all, *place); });
    }
    obligations::ShowLedgerRunDone();
    return result;
}

int RecallRows(const PostingKind& kind, bool all) {
    if (!obligations::LedgerRunConfirmed(all ? "Отозвать все строки документа из главной книги?"
                                             : "Отозвать выбранные строки документа из главной книги?"))
        return 0;
    // The block below destroys the query and gives the header table its state back before the
    // closing message is shown.
    obligations::LedgerRunEnd end = obligations::LedgerRunEnd::kDone;
    {
        // Recall uses its own statement and no storage place. Unlike PostQueryRows, this path does
        // not call Run itself but hands the query over before it has been run.
        PostingRows rows(kind, kind.rows->recall);
        HeaderPosition position(kind);
        if (all) ClearDetailFilter();
        end = obligations::RecallLedgerRows(LedgerDocumentOf(kind), rows, PostingDate(kind));
    }
    obligations::ShowLedgerRunDone();
    return end == obligations::LedgerRunEnd::kStopped ? 2 : 0;
}

}  // namespace

int PostChangeRows(uint8_t all) { return PostRows(kChangePosting, all != 0); }
int PostEstimateRows(uint8_t all) { return PostRows(kEstimatePosting, all != 0); }
int RecallChangeRows(uint8_t all) { return RecallRows(kChangePosting, all != 0); }
int RecallEstimateRows(uint8_t all) { return RecallRows(kEstimatePosting, all != 0); }

}  // namespace velta::estimates
