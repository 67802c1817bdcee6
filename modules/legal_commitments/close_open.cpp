// UobCloseOpen: the marked commitments of a list closed (posted) or opened (unposted) together.
#include "commitment_card.h"
#include "commitment_routines.h"
#include "obligation_tables.h"
#include "post_documents.h"
#include "velta/module.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

constexpr int kRefreshCommand = 351;

// The commitment of the list's current record, found in RubRec by its key.
bool FindCommitment(TableDescr* base) {
    if (base == &ob::g_rubRecTable) return rt::XLoadCurrent(base) != 0;
    if (rt::XLoadCurrent(base) == 0) return false;
    rt::XFldAssign(ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd"), ob::FieldOf(*base, "RubRec_Rcd"));
    return rt::XFastGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) != 0;
}

}  // namespace

void UobCloseOpen(uint8_t close, int32_t unused, TableDescr* base, uint32_t markList) {
    static constexpr ob::PostedKind kCommitments = {ob::kCommitmentDocCode, FindCommitment, &ob::g_rubRec.rcd,
                                                    &ob::g_rubRec.cdDoc, "RUBREC_MB"};
    {
        rt::ScopeState keep(&ob::g_rubRecTable);
        rt::XSelectIndex(&ob::g_rubRecTable, 2);
        ob::PostMarkedDocuments({close, unused, base, nullptr, markList, nullptr}, kCommitments);
    }
    if (base != nullptr && rt::XHasRecord(base) != 0) rt::XLoadCurrent(base);
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SendCommand(kRefreshCommand);
}

}  // namespace velta::savrel
