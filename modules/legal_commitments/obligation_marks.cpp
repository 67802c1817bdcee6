/*
 * Flips the mark of the current obligation in its row and in the mark list, then redraws the grid.
 */
#include "obligation_marks.h"

#include "document_form.h"
#include "obligation_list.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace quentar = decl::quentar;

constexpr uint32_t kObligationMarks = 1705;
constexpr int kToggle = 2;

}  // namespace

void ToggleUobObligationMark() {
    static rt::Proxy<quentar::s_IsRecordMarked_> s_IsRecordMarked_;
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    TableDescr* rows = UobFinList();
    if (rows == nullptr || rt::XHasRecord(rows) == 0) return;
    ObligationRow& row = g_obligationRow;
    // An unmarked record gives 1, a marked one 0. The list must be asked before it is toggled
    // below, or the row would show the old state.
    row.nstRd = s_IsRecordMarked_(kObligationMarks, row.rcd) == 0 ? 1 : 0;
    rt::XUpdate(rows);
    s_MarkRecordAbs_(kObligationMarks, static_cast<int32_t>(rt::XBookmark(rows)), row.rcd, kToggle);
    rt::XRefreshCtl(CommitmentForm(), kObligationsGrid);
}

}  // namespace velta::savrel
