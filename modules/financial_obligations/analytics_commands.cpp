#include "analytics_commands.h"

#include <optional>

#include "analytics_tables.h"
#include "analytics_tree.h"
#include "card_engine.h"
#include "card_form.h"
#include "card_rest.h"
#include "editor_state.h"
#include "field_copy.h"
#include "form.h"
#include "legal_commitments/exports.h"
#include "module_settings.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace hadrel = decl::hadrel;

constexpr int kEventRefresh = 7774;
constexpr int kCommandFocusTree = 5516;
constexpr int kFocusTreeOption = 4;
constexpr int kCommandEdit = 318;
constexpr uint32_t kTreeControl = 0x6000016;
constexpr uint32_t kTreeNeighbour = 0x6000017;
constexpr int16_t kCommitmentKind = 314;
constexpr uint8_t kByKekvOnly = 1;  // sRubNstRdCont: lines are added and deleted on the page

rt::Proxy<hadrel::f_AnlCrd_OperateTrans_> f_AnlCrd_OperateTrans_;
rt::Proxy<decl::kavune::s_Otl_MakeVisible_> s_Otl_MakeVisible_;
rt::Proxy<decl::savrel::f_GetCurUrAnlDataset_> f_GetCurUrAnlDataset_;

struct PageState {
    uint8_t treeMode;  // a line is edited from the tree
    uint8_t focus;     // the tree control has the focus
};
PageState g_page;

bool MayChange() { return rt::XCurGrid() == kCardsGrid && ob::g_rubFin.stt != 1 && g_editor.editable != 0; }

void RefreshTree() { rt::XRefreshCtl(ObligationForm(), kCardsGrid); }

void FocusTree() { rt::g_meroWindow->SendCommandEx(kCommandFocusTree, kFocusTreeOption); }

// The limit per card: the legal commitment's sum on the card, when it has one.
void TakeCardLimit() {
    AnalyticsEdit& e = g_anlEdit;
    TableDescr* sums = &ob::g_rubAnlTable;
    rt::ScopeState keep(sums);
    rt::XSelectIndex(sums, 1);
    ob::g_rubAnl.cdDoc = kCommitmentKind;
    ob::g_rubAnl.docRcd = 0;
    ob::g_rubAnl.rcdAnl = g_anlTree.rcd;
    const bool found = rt::XGetKey(sums, __FILE_NAME__, __LINE__) != 0;
    e.sumMP = found ? ob::g_rubAnl.sm : 0;
    e.flg = found ? 1 : 0;
}

// While the legal commitment's form is open, an edited obligation may take the commitment's unpaid
// rest on the card on top of what it holds there.
void TakeCommitmentRest() {
    AnalyticsEdit& e = g_anlEdit;
    TableDescr* commitment = f_GetCurUrAnlDataset_();
    if (commitment == nullptr || g_editor.request.mode != kRfoEdit) return;
    rt::ScopeState keep(commitment);
    rt::ScopeRecBuf keepNode(&g_anlTreeTable);
    rt::XSelectIndex(commitment, 3);
    CopyFieldsByName(commitment, &g_anlTreeTable);
    static int64_t rest;
    static MeroFD restField = ob::StoredField("VFAnlT_SmR", nullptr, &rest, ob::kSum);
    const MeroFD* commitmentRest = ob::FieldOf(*commitment, "VFAnlT_SmR");
    if (rt::XFastGetKey(commitment, __FILE_NAME__, __LINE__) == 0 || commitmentRest == nullptr ||
        !rt::XFldAssign(&restField, commitmentRest)) {
        e.sumMP = 0;
        e.flg = 0;
        return;
    }
    e.sumMP = rest + g_anlTree.sm;
}

// The most the obligation may distribute over its cards.
void SetDistributableSum() {
    AnalyticsEdit& e = g_anlEdit;
    const int64_t commitment = g_rfoAnl.commitmentMax;
    e.sumM = g_cargo.distributionControl == kByKekvOnly && commitment == 0 ? g_named.kekvTotal : commitment;
}

// Edits the current card (edit) or adds a card (new line) through the card form; the engine's
// navigation and the tree's position come back whatever the form answered.
void EditLine(bool edit) {
    if (edit) {
        g_page.treeMode = 1;
        if (!ob::OnCardLevel()) return;
        TakeCardLimit();
        if (g_anlEdit.flg != 0) TakeCommitmentRest();
    }
    if (!MayChange()) return;
    if (!edit && g_cargo.distributionControl != kByKekvOnly) return;
    SetDistributableSum();
    const hadrel::AnlEditState copy = g_anlContext;
    {
        rt::ScopeState keepTree(&g_anlTreeTable);
        std::optional<rt::ScopeState> keepList;
        if (g_anlContext.cardList != nullptr) keepList.emplace(g_anlContext.cardList);
        if (ob::f_RunAnlForm(ob::FinAnlCardWalk, g_page.treeMode) != 0) {
            g_anlContext = copy;
            g_editor.anlReload = 1;
            g_editor.modified = 1;
            g_page.treeMode = 0;
            RebuildRfoAnlTree();
        }
        g_anlContext = copy;
        if (g_editor.anlReload != 0) {
            s_Otl_MakeVisible_(&g_anlContext, g_anlContext.level);
            FocusTree();
        }
    }
    FocusTree();
    g_page.treeMode = 0;
}

void DeleteLine() {
    if (rt::XWndQuery70(0) != 0 || g_editor.editable == 0 || g_cargo.distributionControl != kByKekvOnly) return;
    if (rt::XCurGrid() != kCardsGrid || ob::g_rubFin.stt != 0 || rt::XHasRecord(&g_anlTreeTable) == 0 ||
        !ob::OnCardLevel())
        return;
    f_AnlCrd_OperateTrans_(&g_anlContext, hadrel::kAnlRemoveCard, reinterpret_cast<const void*>(ob::FinAnlCardWalk));
    g_editor.anlReload = 1;
    // The rest against the document's amount, not against whatever an earlier edit left.
    SetDistributableSum();
    ob::CalcFinAnlRest(g_page.treeMode);
    g_editor.modified = 1;
    RebuildRfoAnlTree();
    RefreshTree();
}

}  // namespace

void ShowAnlRow() { ob::ShowCardRow(AnalyticsField("sRfoAnl_Paid"), AnalyticsField("sRfoAnl_Rest")); }

int AnlPageProc(int event, intptr_t argument) {
    switch (event) {
        case kEventRefresh:
            g_page.treeMode = 0;
            RefreshTree();
            break;
        case kEventFocusEntered:
            g_page.focus = static_cast<uint32_t>(argument) == kTreeControl ? 1 : 0;
            break;
        case kEventFocusLeft:
        case kEventFocusLeftAlt:
            g_page.focus = 0;
            FocusControl(ObligationForm(), kCardsGrid);
            break;
        case kCommandFocusTree:
            FocusControl(ObligationForm(), kTreeNeighbour);
            FocusControl(ObligationForm(), kTreeControl);
            break;
        case kEventCurrentRowChanged:
            g_page.focus = 0;
            ShowAnlRow();
            break;
        case kEventRowStyle:
            ShowAnlRow();
            break;
        case kCommandEdit:
            EditLine(true);
            break;
        case kEventInsertRequest:
            EditLine(false);
            break;
        case kEventDeleteRequest:
            DeleteLine();
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace velta::brasko
