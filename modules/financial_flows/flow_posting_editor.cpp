/*
 * Reads a flow row by its record, locks it, lets the user edit its postings and, when they are
 * kept, stores the posting parameters and rewrites the row. The helpers take their values from
 * `g_flow`, so they describe whichever flow was read into the buffer last.
 */
#include "flow_posting_editor.h"

#include "flow_postings.h"
#include "flow_tables.h"
#include "operation_codes.h"
#include "register_grid.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/peldor.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::dobrant {
namespace {

namespace ob = obligations;
namespace peldor = decl::peldor;

constexpr uint8_t kReturnFlag = 2;
constexpr int kPostedInFull = 2;
constexpr uint32_t kEditFullyPosted = 4;
constexpr uint32_t kEditOther = 7;
constexpr uint8_t kKeepLoadingMode = 0x02;

MeroFD* FlowField(const char* name) { return ob::FieldOf(g_finFlowTable, name); }
// Flags are numbered from 1, so flag 2 is bit value 2: type 2 gives (2 >> 1) & 1 = 1, type 4 gives
// 0.
bool IsReturn() { return ((g_flow.type >> (kReturnFlag - 1)) & 1U) != 0; }

// Steps after the lock: the postings loaded, the fields filled and the editor run; the parameters
// stored and the row rewritten when kept.
bool EditLocked() {
    static rt::Proxy<peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<peldor::f_Entry_Load_> f_Entry_Load_;
    static rt::Proxy<peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    static rt::Proxy<peldor::f_Entry_EditOpr_> f_Entry_EditOpr_;
    static rt::Proxy<peldor::f_Entry_SaveParm_> f_Entry_SaveParm_;
    static rt::Proxy<decl::lantem::f_OperateSto_> f_OperateSto_;
    FlowRecord& f = g_flow;
    const int kind = FlowOperationKind(f.flgTou, f.stt, f.cdTou);
    SystemInfo* info = maltorn::s_GetDornInfo_();
    uint8_t context = info != nullptr ? info->editorByte : 0;
    // Starts at 0, so the keep-loading bit is off unless the call below sets it.
    uint8_t options = 0;
    f_OperateSto_(&context, 0, 0, 0, &f.rcdTo, 1, 0, 0, &options, 0);
    f_Entry_ClearPrwFull_(f.rcdTo, f.cdDoc, 0, 1, options & kKeepLoadingMode, 0);
    f_Entry_Load_(f.cdDoc, static_cast<int32_t>(f.rcd), 0, 0);
    // Must precede GenFlowPostings: its SumPaidDocuments walks the flow accounts base and adds
    // nothing when that base is closed.
    LoadFlowAccounts(PaidFlowOf());
    PostingGenerator generator = nullptr;
    // Only fills the fields from the row already in the buffer and hands back the generator for
    // the editor, which may be null; no postings are generated here.
    GenFlowPostings(f.cdDoc, static_cast<int32_t>(f.rcd), {false, 0, true}, &generator);
    const uint32_t mode =
        f_Entry_GetDocStt_(f.cdDoc, static_cast<int32_t>(f.rcd), 0) == kPostedInFull ? kEditFullyPosted : kEditOther;
    // The editor gets the address of `rcdTo` and may change the operation, so the parameters are
    // built only after it returns. A zero result leaves before anything is stored.
    if (f_Entry_EditOpr_(mode, f.cdDoc, f.docNmr, f.oprDat, f.val, f.curTyp, FlowField("Flow_ValCur"),
                         FlowField("Flow_Sm"), f.note, kind, &f.rcdTo, generator, static_cast<int32_t>(f.rcd), 0) == 0)
        return false;
    const PostingParams params = FlowPostingParams();
    f_Entry_SaveParm_(&params);
    f.cdUsr = info != nullptr ? static_cast<int32_t>(info->user) : 0;
    return rt::XUpdate(&g_finFlowTable) != 0;
}

}  // namespace

uint8_t FlowMovement() {
    // A return swaps the side: `stt` 0 gives 1, and any other value gives 0.
    if (IsReturn()) return g_flow.stt == 0 ? 1 : 0;
    return g_flow.stt;
}

PaidFlow PaidFlowOf() {
    const FlowRecord& f = g_flow;
    return {FlowMovement(), static_cast<int32_t>(f.rcd), f.oprDat, f.val, FlowField("Flow_ValCur"), f.curTyp,
            IsReturn()};
}

PostingParams FlowPostingParams() {
    const FlowRecord& f = g_flow;
    PostingParams params{};
    params.docCode = f.cdDoc;
    params.record = static_cast<int32_t>(f.rcd);
    params.regNum = f.docNmr;
    params.date = f.oprDat;
    params.nationalCurrency = f.val;
    params.sum = FlowField("Flow_Sm");
    params.operation = f.rcdTo;
    params.rate = FlowField("Flow_ValCur");
    params.note = f.note;
    // The side picks which pair holds the counterparty; the other pair stays zero. It uses `stt`
    // itself, not FlowMovement, so a return flow is not swapped here.
    if (f.stt == 0) {
        params.firstKind = f.ptnTyp;
        params.firstValue = f.cntRcd;
    } else {
        params.secondKind = f.ptnTyp;
        params.secondValue = f.cntRcd;
    }
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    params.user = info != nullptr ? info->user : 0;
    return params;
}

bool EditFlowPostings() { return GridHasRow() && EditFlowPostingsOf(g_row.rcd); }

bool EditFlowPostingsOf(int32_t record) {
    rt::XSelectIndex(&g_finFlowTable, 1);
    // The record is the key for index 1, so it is set after the index is selected and before the
    // read.
    g_flow.rcd = static_cast<uint32_t>(record);
    if (rt::XGetKey(&g_finFlowTable, VELTA_SOURCE_FILE, __LINE__) == 0) return false;
    if (maltorn::s_LockRecordPrm_(&g_finFlowTable, VELTA_SOURCE_FILE, __LINE__) == 0) return false;
    // The result is held so that the row is unlocked whether the edit was kept or not.
    const bool kept = EditLocked();
    maltorn::s_UnlockRecordPrm_(&g_finFlowTable, VELTA_SOURCE_FILE, __LINE__);
    return kept;
}

}  // namespace velta::dobrant
