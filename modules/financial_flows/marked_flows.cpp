/*
 * Posts or unposts flows in one transaction after the user confirms. With no marks set,
 * PostMarkedFlows marks the current row, so one flow and many go through the same loop over the
 * marks. PostFlow reads each flow into g_flow, moves the grid to its row, runs the pre-posting
 * script and then calls PELDOR. Since this moves the grid, the current row is remembered before
 * the loop and found again after the refresh. Refusals gather in the report, which is shown when
 * the transaction's scope has ended.
 */
#include "marked_flows.h"

#include "command_states.h"
#include "flow_card.h"
#include "flow_posting_editor.h"
#include "flow_tables.h"
#include "paid_documents.h"
#include "posting_report.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/norgaf.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/indicator.h"
#include "velta/proc.h"
#include "velta/procs/peldor.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::dobrant {
namespace {

namespace peldor = decl::peldor;
namespace quentar = decl::quentar;

using decl::maltorn::kAnswerYes;
constexpr uint32_t kIndicatorMessage = 459265;

MessageCode QuestionOf(bool post, bool marked) {
    static constexpr MessageCode kPostOne{1793, 14};
    static constexpr MessageCode kUnpostOne{1793, 15};
    static constexpr MessageCode kPostMarked{1793, 17};
    static constexpr MessageCode kUnpostMarked{1793, 18};
    if (post) return marked ? kPostMarked : kPostOne;
    return marked ? kUnpostMarked : kUnpostOne;
}

// Gives 1 and 2 for posting and unposting one flow, 3 and 4 for marked flows: unposting marked
// flows is 3 + 1 = 4.
int IndicatorVariant(bool post, bool marked) { return (marked ? 3 : 1) + (post ? 0 : 1); }

// The paid documents are what the templates of these flows read.
bool PaysDocuments(const FlowRecord& f) {
    return f.cdTpl == 1 || f.cdTpl == 7 || f.cdTpl == 10 || (f.cdTpl == 5 && f.ptnTyp == 2);
}

// One marked flow: false when it is skipped and not counted. A flow PELDOR refuses is left out
// whole and reported.
bool PostFlow(int32_t record, bool post, uint16_t firstOpenDate, uint32_t handle, obligations::PostingReport& report) {
    static rt::Proxy<decl::norgaf::f_InitFinAnl_> f_InitFinAnl_;
    static rt::Proxy<decl::norgaf::f_InitFinSFUsrFunc_> f_InitFinSFUsrFunc_;
    static rt::Proxy<peldor::f_Entry_LoadDocTail_> f_Entry_LoadDocTail_;
    static rt::Proxy<peldor::f_Entry_UnloadDocTail_> f_Entry_UnloadDocTail_;
    FlowRecord& f = g_flow;
    // The record number is the search key, so it goes into the buffer first; the lookup relies on
    // PostMarkedFlows having selected index 1.
    f.rcd = static_cast<uint32_t>(record);
    if (rt::XFastGetKey(&g_finFlowTable, VELTA_SOURCE_FILE, __LINE__) == 0) return true;
    // These flows are left before the card, the script or the grid is touched. A flow dated
    // exactly firstOpenDate goes through.
    if (FlowClosed(f.type, f.cdTpl, f.stt) || f.oprDat < firstOpenDate) return false;
    f_InitFinAnl_(0, record, f.cdDoc, f.docRcd);
    f_InitFinSFUsrFunc_(0, record);
    // The undo record holds this flow's own row and mark, not the window's current ones.
    if (!PositionOnRow(record)) return true;
    const uint8_t mark = g_row.mark;
    const int64_t bookmark = rt::XBookmark(g_grid.dataSet);
    if (PaysDocuments(f)) LoadFlowAccounts(PaidFlowOf());
    BuildFlowDocCard(f.cdTou);
    CEntDocTail tail(f.rcd, static_cast<uint16_t>(f.cdDoc));
    CFlwaUndo undo(&g_grid.dataSet, bookmark, mark);
    UNDO::CUndoI* records[] = {&undo};
    // The list points at undo and records on this stack frame, so both must live until the load or
    // unload call has returned.
    UndoList list{records, 1};
    // When the script answers false, neither PELDOR call is made and no refusal is recorded; the
    // flow still counts as visited.
    if (RunFlowPreTransScript(post ? kBeforePosting : kBeforeUnposting)) {
        const int done = post ? f_Entry_LoadDocTail_(handle, tail, &list) : f_Entry_UnloadDocTail_(handle, tail, &list);
        if (done == 0) report.Refused(record);
    }
    // Reached after success, refusal and a stopping script alike. A return added after
    // BuildFlowDocCard would skip this release.
    ReleaseFlowDocCard();
    return true;
}

}  // namespace

// Answers false, with marks and grid unchanged, when there is no row, the single flow is closed or
// the user does not confirm. After a yes it answers true, whatever became of the individual flows.
bool PostMarkedFlows(bool post, uint16_t firstOpenDate) {
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    static rt::Proxy<peldor::f_Entry_ShowTransHint_> f_Entry_ShowTransHint_;
    if (!GridHasRow()) return false;
    int marks = s_SizeMarker_(kMarkedFlows, 1);
    // Kept apart from marks, which becomes 1 below for a single flow: the question and the
    // indicator variant depend on whether marks existed at the start.
    const bool marked = marks > 0;
    // Only the single current flow is checked here; marked flows are checked one by one in
    // PostFlow.
    if (!marked && FlowClosed(g_row.type, g_row.cdTpl, g_row.stt)) return false;
    if (maltorn::s_QueryBox_(QuestionOf(post, marked)) != kAnswerYes) return false;
    const int32_t current = g_row.rcd;
    // Also saves the index in use, because PositionOnRow leaves the grid on its record index.
    RememberRow();
    if (!marked) {
        s_MarkRecordAbs_(kMarkedFlows, current, current, 1);
        marks = 1;
    }
    obligations::PostingReport report(post, obligations::PostingReport::Unit::kDocuments);
    {
        // The inner block ends the transaction object's life before the marks are cleared and the
        // report is shown.
        CEntTrans transaction;
        if (transaction.Handle() != 0) {
            rt::XSelectIndex(&g_finFlowTable, 1);
            CIndic indicator(kIndicatorMessage, IndicatorVariant(post, marked), marks);
            int counted = 0;
            int32_t record = 0;
            for (uint8_t more = s_GetFirstMarkRcd_(kMarkedFlows, &record); more != 0;
                 more = s_GetNextMarkRcd_(kMarkedFlows, &record))
                if (PostFlow(record, post, firstOpenDate, transaction.Handle(), report)) CIndic::Redraw(++counted);
            CIndic::Close();
            // There is one commit for the whole run, so its failure is reported apart from the
            // refusals of single flows.
            if (!obligations::CommitWithRetry(transaction)) report.CommitFailed();
            f_Entry_ShowTransHint_(transaction.Handle());
        }
    }
    s_ClearMarks_(kMarkedFlows);
    report.Show();
    // The refresh has to come first: it runs the statement again and replaces the data set in
    // which the row is then sought.
    RefreshGrid();
    RepositionOnRow(current);
    return true;
}

}  // namespace velta::dobrant
