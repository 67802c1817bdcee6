#include "obligations_page.h"

#include "cards_page.h"
#include "closed_flag.h"
#include "commitment_editor.h"
#include "commitment_exchange.h"
#include "dictionaries.h"
#include "document_form.h"
#include "document_run.h"
#include "financial_obligations/exports.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "post_documents.h"
#include "statements.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
namespace brasko = decl::brasko;

constexpr int kEdit = 318;
constexpr int kCopy = 319;
constexpr int kDelete = 322;
constexpr int kRefreshCommand = 316;
constexpr uint32_t kViewOnly = 2;  // the accounting object's actions: obligations are only shown
constexpr int kStyleNormal = 1;
constexpr int kStyleFaulty = 259;
constexpr int kPostedWithPostings = 2;
constexpr int kPosted = 2;
constexpr uint32_t kPostMarks = 1705;
constexpr uint8_t kByCards = 2;  // sRubNstRdCont
constexpr uint8_t kByBoth = 3;
constexpr int16_t kRestOffered = 312;  // tRubAnl: a card's rest offered to a new obligation

enum EditMode : uint8_t { kView = 0, kEditMode = 1, kCopyMode = 2 };

rt::Proxy<brasko::f_RubFinInsDoc_> f_RubFinInsDoc_;
rt::Proxy<brasko::f_RubFinEdtDoc_> f_RubFinEdtDoc_;
rt::Proxy<brasko::f_RubFinDelDoc_> f_RubFinDelDoc_;
rt::Proxy<decl::quentar::s_DocCurSave_> s_DocCurSave_;
rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;

// A row is current and the obligations grid has the focus.
bool OnObligationRow() {
    TableDescr* rows = UobFinList();
    return rows != nullptr && rt::XHasRecord(rows) != 0 && rt::XCurGrid() == kObligationsGrid;
}

void RefreshGrids() {
    rt::XRefreshCtl(CommitmentForm(), kKekvGrid);
    rt::XRefreshCtl(CommitmentForm(), kObligationsGrid);
}

// What every change on the page is followed by: the lines with their paid sums, the list, the
// analytic cards (the obligation editor's run replaced the distribution it shares) and the form's
// own refresh.
void RefreshAfterChange() {
    ob::UobExchange(sql::kKekvLines, ob::kExchangeLines, ob::kExchangeLoad);
    ReloadUobFinList();
    ReloadUobAnl();
    rt::XSendCmd(kRefreshCommand);
}

// An obligation the editor changed with its postings is posted unless it already is.
void PostWhenAsked(int result) {
    const ObligationRow& row = g_obligationRow;
    if (result == kPostedWithPostings && f_Entry_GetDocStt_(row.cdDoc, row.rcd, 0) != kPosted)
        ob::PostRfoDocuments({1, 1, UobFinList(), nullptr, kPostMarks, nullptr});
    RefreshGrids();
}

// A copy is a new obligation, so it needs the right to edit, as creating does; viewing does not.
void EditOrCopy(int event) {
    static rt::Proxy<decl::lantem::s_GetAccOuAct_> s_GetAccOuAct_;
    if (!OnObligationRow() || ob::g_rubRec.grp != 0) return;
    if (event == kCopy && g_run.accessEdit == 0) return;
    if (s_DocCurSave_() == 0) return;
    const uint8_t mode = event == kCopy                                                ? kCopyMode
                         : (s_GetAccOuAct_(CallerAccountingObject()) & kViewOnly) == 0 ? kEditMode
                                                                                       : kView;
    const int result = f_RubFinEdtDoc_(g_obligationRow.rcd, g_cargo.defaultCounterparty, mode, UobFinList());
    RefreshAfterChange();
    PostWhenAsked(result);
}

// With distribution by cards, the obligations' card sums and the rests offered to a new obligation
// are gone with the deleted one; the cards page computes them again.
void DropObligationCardSums() {
    if (g_cargo.distributionControl != kByCards && g_cargo.distributionControl != kByBoth) return;
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::XSelectIndex(sums, 1);
    for (const int16_t kind : {kRestOffered, ob::kObligationDocCode}) {
        ob::g_rubAnl.cdDoc = kind;
        rt::XRange(sums, 1, __FILE_NAME__, __LINE__);
        rt::XDeleteAll(sums);
    }
    rt::XRange(sums, 0, __FILE_NAME__, __LINE__);
}

// Deleting changes the commitment's obligations, so it needs the right to edit, as creating does.
void Delete() {
    if (!OnObligationRow() || g_obligationRow.stt == 1 || g_run.accessEdit == 0) return;
    f_RubFinDelDoc_(g_obligationRow.rcd, 0);
    DropObligationCardSums();
    RefreshAfterChange();
    RefreshGrids();
    SyncUobClosedFlag();
}

// 1 when the commitment may not get an obligation now: no right, or its changes could not be saved.
int32_t Create() {
    const bool saved = g_editor.changed != 0 && s_DocCurSave_() != 0;
    if (g_run.accessEdit == 0 || (!saved && (g_editor.isNew != 0 || g_editor.changed != 0))) return 1;
    int32_t created = 0;
    const int result = f_RubFinInsDoc_(ob::g_rubRec.rcd, g_working.localAnalyticsType, &created, UobFinList());
    RefreshAfterChange();
    if (created != 0) PositionUobFinList(created);
    PostWhenAsked(result);
    SyncUobClosedFlag();
    return 0;
}

}  // namespace

int32_t UobFinPageProc(int event, intptr_t) {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    switch (event) {
        case kEventOpened:
            BindUobFinListGrid();
            return 0;
        case kEdit:
        case kCopy:
        case static_cast<int>(kObligationsGrid):
            EditOrCopy(event);
            return 0;
        case kDelete:
        case kEventDeleteRequest:
            Delete();
            return 0;
        case kEventInsertRequest:
            return Create();
        case kEventRowStyle:
            s_SetRecordStyle_(0, kObligationsGrid, g_obligationRow.err != 0 ? kStyleFaulty : kStyleNormal);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::savrel
