// The batch posting and the withdrawal of a distribution's filtered rows.
#include "distribution_posting.h"

#include "distribution_posting_rows.h"
#include "distribution_posting_support.h"
#include "distribution_store.h"
#include "estimates/posting_count.h"
#include "ledger_run.h"
#include "network_tables.h"
#include "table_definition.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/values.h"

namespace velta::network {

namespace {

namespace peldor = decl::peldor;

constexpr uint8_t kPostingState = 30;
constexpr int16_t kDistrStorageKind = 7;

// Zero in each of the four keys takes any row. The filter is a global shared with the row grid, so
// nothing here puts the former keys back once a run over all rows has cleared them.
void ClearFilter() { g_distrFilter = {}; }

// The unposted rows, each its own ledger document; a posted row is left as it is. False when the
// rows could not be read or the run stored nothing, which was told.
bool PostQueryRows(const obligations::StoragePlace& place) {
    static rt::Proxy<peldor::f_Entry_GenPrw_> f_Entry_GenPrw_;
    const uint16_t date = ServerDate();
    DistrPostingRows rows(DistrRows::kPosted, date);
    if (!rows.Run()) return false;
    int64_t generated = 0;
    MeroFD generatedField = obligations::StoredField("pSumPrw", nullptr, &generated, obligations::kSum);
    const bool rowSites = obligations::CentralManagement();
    // The callback generates one row's postings under that row's own number, and a zero answer
    // from f_Entry_GenPrw_ is reported as a failed row. Only a kFailed end makes this function
    // false, so a run that ended as kStopped still counts as posted.
    return obligations::PostLedgerRows(DistrLedgerDocument(), rows, place, date, rowSites, DistrPostingSum(),
                                       [&](int32_t row) {
                                           if (f_Entry_GenPrw_(place.handle, DistrPostingSum(), NationalCurrency(),
                                                               date, nullptr, 0, kDistrDocCode, 0, row, 0, 0) == 0)
                                               return obligations::RowPostings::kFailed;
                                           estimates::CountGeneratedPostings(&generatedField);
                                           return obligations::RowPostings::kGenerated;
                                       }) != obligations::LedgerRunEnd::kFailed;
}

}  // namespace

int KshDistrPostRows(int all) {
    if (!obligations::LedgerRunConfirmed(all != 0 ? "Провести все строки документа в главную книгу?"
                                                  : "Провести выбранные строки документа в главную книгу?"))
        return 0;
    // The link comes first and the state byte second, so on the way out the byte is given back
    // before the link scope ends. Both are undone on the early returns too, such as when no
    // storage place is chosen.
    const rt::EnvLinkScope link;
    const ModuleStateByte state(kPostingState);
    std::optional<obligations::StoragePlace> place = obligations::ChosenStoragePlace(kDistrStorageKind);
    if (!place.has_value()) return 0;
    bool posted = true;
    // The filter is cleared inside the callback and not before the place is chosen, so a user who
    // gives up at that choice keeps the filter.
    const auto post = [&] {
        if (all != 0) ClearFilter();
        posted = PostQueryRows(*place);
    };
    if (place->handle != 0 && !obligations::PostUnderStoragePlace(*place, post)) return 0;
    // A run that stored nothing was told as it failed, and is not told as done.
    if (!posted) return 0;
    obligations::ShowLedgerRunDone();
    return 1;
}

int KshDistrUnpostRows(int all) {
    if (!obligations::LedgerRunConfirmed(all != 0 ? "Отозвать все строки документа из главной книги?"
                                                  : "Отозвать выбранные строки документа из главной книги?"))
        return 0;
    // No storage place is asked for here, so the filter is cleared as soon as the question is
    // confirmed.
    if (all != 0) ClearFilter();
    obligations::LedgerRunEnd end = obligations::LedgerRunEnd::kDone;
    {
        const uint16_t date = ServerDate();
        // The withdrawal kind also takes rows without a sum, so a row whose sum has become zero
        // since it was posted is still recalled.
        DistrPostingRows rows(DistrRows::kWithdrawn, date);
        end = obligations::RecallLedgerRows(DistrLedgerDocument(), rows, date);
    }
    obligations::ShowLedgerRunDone();
    // Only a user break gives 2. A completed run gives 0, the same answer as a refused question.
    return end == obligations::LedgerRunEnd::kStopped ? 2 : 0;
}

}  // namespace velta::network
