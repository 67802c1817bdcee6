#include "cards_page.h"

#include <cstring>

#include "card_edit.h"
#include "card_engine.h"
#include "card_form.h"
#include "card_rest.h"
#include "commitment_analytics.h"
#include "commitment_card.h"
#include "commitment_editor.h"
#include "commitment_header.h"
#include "dictionaries.h"
#include "document_form.h"
#include "document_run.h"
#include "obligation_tables.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/norgai.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
namespace hadrel = decl::hadrel;

constexpr int kNothing = 45;
constexpr int kEditLine = 318;
constexpr int kDeleteLine = 322;
constexpr int kFocusTree = 5516;
constexpr int kRefresh = 7774;
constexpr uint32_t kCardSumControl = 0x6000016;
constexpr uint32_t kTreeFocusFirst = 0x60000bf;
constexpr uint32_t kTreeFocusSecond = 0x60000be;
constexpr MessageCode kRemoveCardQuestion{0x90303, 13};
constexpr uint8_t kByKekv = 1;  // sRubNstRdCont
constexpr uint8_t kByBoth = 3;

rt::Proxy<hadrel::f_AnlCrd_Create_> f_AnlCrd_Create_;
rt::Proxy<hadrel::f_AnlCrd_OperateTrans_> f_AnlCrd_OperateTrans_;
rt::Proxy<decl::norgai::f_LoadFinAnl_> f_LoadFinAnl_;
rt::Proxy<decl::kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
rt::Proxy<decl::kavune::s_Otl_MakeVisible_> s_Otl_MakeVisible_;

uint8_t g_editFlag;  // a line of the tree is edited (318), not added

TableDescr* Tree() { return &ob::g_anlTreeTable; }
TableDescr* Lines() { return &ob::g_tFinAnlTable; }

bool PageShown() { return s_Bm_GetActiveID_(kPagesControl, CommitmentForm()) == kCardsPage; }

bool MayChange() { return rt::XCurGrid() == kCardsGrid && g_run.editable != 0; }

// The current row of the tree is a card, not a node above the cards.
bool OnCard() { return rt::XHasRecord(Tree()) != 0 && ob::OnCardLevel(); }

void RefreshTree() { rt::XRefreshCtl(CommitmentForm(), kCardsGrid); }

void MarkChanged() { g_editor.changed |= kChangedDocument; }

// The most the commitment may distribute over its cards: its KEKV total where it is distributed by
// KEKV as well (the document's sum while it has no lines), else the document's sum.
void SetDistributableSum() {
    const ob::CommitmentHeader& header = ob::g_commitmentHeader;
    const uint8_t mode = g_cargo.distributionControl;
    const bool byKekv = (mode == kByKekv || mode == kByBoth) && header.kekvTotal != 0;
    ob::g_anlEdit.sumM = byKekv ? header.kekvTotal : header.dcSm;
}

// The rest of the distribution against the commitment's amount, with the amount in the card form's
// edit: none while no form runs.
void RecalcRest(uint8_t treeMode) {
    SetDistributableSum();
    ob::CalcFinAnlRest(treeMode);
}

// Adds a card (new line) or edits the current card through the card form; the tree keeps its
// position and the engine its navigation whatever the form answered.
void EditLine(bool edit) {
    ob::AnalyticsEdit& e = ob::g_anlEdit;
    if (edit) g_editFlag = 1;
    if (MayChange() && (!edit || OnCard())) {
        e.sumMP = 0;
        e.flg = 0;
        SetDistributableSum();
        const hadrel::AnlEditState copy = ob::g_anlContext;
        const bool accepted = ob::f_RunAnlForm(ob::FinAnlCardWalk, g_editFlag) != 0;
        if (accepted) {
            rt::ScopeState keepTree(Tree());
            rt::ScopeState keepLines(Lines());
            MarkChanged();
            RecalcUobAnlSums();
        }
        ob::g_anlContext = copy;
        if (accepted) {
            if (edit) s_Otl_MakeVisible_(&ob::g_anlContext, ob::g_anlContext.level);
            rt::XSendCmdEx(kFocusTree);
        }
    }
    rt::XSendCmdEx(kFocusTree);
    g_editFlag = 0;
}

// The current card leaves the distribution, its sum taken off its ancestors.
void RemoveCard() {
    f_AnlCrd_OperateTrans_(&ob::g_anlContext, hadrel::kAnlRemoveCard,
                           reinterpret_cast<const void*>(ob::FinAnlCardWalk));
    RecalcRest(g_editFlag);
    MarkChanged();
}

void DeleteLine() {
    if (!MayChange()) return;
    if (OnCard()) RemoveCard();
    RecalcUobAnlSums();
    RefreshTree();
    rt::XSendCmdEx(kFocusTree);
}

// The card's TFinAnl row takes the entered sum and the card's nodes the difference, as the card
// form's update pass does.
void WriteEnteredSum() {
    ob::AnalyticsEdit& e = ob::g_anlEdit;
    const int64_t entered = e.sm;
    const int64_t card = ob::g_anlTree.rcd;
    {
        rt::ScopeState keep(Lines());
        rt::XSelectIndex(Lines(), 1);
        ob::g_finAnl.rcdAnl = card;
        if (rt::XGetKey(Lines(), __FILE_NAME__, __LINE__) == 0) return;
        e.sm = ob::g_finAnl.sm;  // the pass takes the card's previous sum off
        ob::g_finAnl.sm = entered;
        rt::XUpdate(Lines());
    }
    ob::g_anlContext.card = card;
    const hadrel::AnlUpdateBlock block = {0, ob::FinAnlCardWalk};
    rt::ScopeState keepTree(Tree());
    f_AnlCrd_OperateTrans_(&ob::g_anlContext, hadrel::kAnlUpdateTree, &block);
    e.sm = entered;
}

// The card sum entered in the grid: written at once; a sum of 0 offers to take the card out of the
// distribution, and "no" keeps it with 0.
int EnteredSum() {
    if (rt::XWndQuery70(0) != 0 || g_run.editable == 0 || !OnCard()) return 0;
    MarkChanged();
    WriteEnteredSum();
    FocusFormControl(kCardsGrid);
    if (ob::g_anlEdit.sm == 0) {
        RecalcRest(1);
        char code[sizeof ob::g_anlTree.cd];
        std::memcpy(code, ob::g_anlTree.cd, sizeof code);
        if (maltorn::s_QueryBox_(kRemoveCardQuestion, rt::XStrTrim(code)) == decl::maltorn::kAnswerYes) RemoveCard();
    }
    RecalcUobAnlSums();
    RecalcRest(g_editFlag);
    ShowUobAnlRow();
    RefreshTree();
    return 1;
}

}  // namespace

void OpenUobAnl() {
    int16_t cardFile = 0;
    TableDescr* days = &ob::g_rubDTable;
    if (ob::g_rubRec.dRcd != 0) {
        rt::ScopeState keep(days);
        rt::XSelectIndex(days, 2);
        ob::g_rubD.rcd = ob::g_rubRec.dRcd;
        if (rt::XFastGetKey(days, __FILE_NAME__, __LINE__) != 0 && ob::g_rubD.ouRcd != 0)
            cardFile = ob::OrganisationCardFile(ob::g_rubD.ouRcd);
    }
    g_run.cardFile = cardFile;
    // The grid's sum is this module's, whatever field of that name the host finds first.
    if (rt::g_meroWindow != nullptr)
        rt::g_meroWindow->BindControl(CommitmentForm(), kCardSumControl, ob::CardEditField("tFinAnl_Sm"));
    rt::XSetCtlStateBm(CommitmentForm(), kPagesControl, kCardsPage, cardFile != 0 ? 1 : 0);
    f_AnlCrd_Create_(&ob::g_anlContext, cardFile, 0);
    ob::BindCardEngine(CommitmentForm());
    RecalcUobAnlSums();
}

void ReloadUobAnl() {
    ob::UnbindCardEngine();
    if (g_editor.isNew == 0) f_LoadFinAnl_(ob::kCommitmentDocCode, ob::g_rubRec.rcd, 0);
    LoadUobFinAnlSums();
    ob::BindCardEngine(CommitmentForm());
    RecalcUobAnlSums();
}

void ShowUobAnlRow() { ob::ShowCardRow(WorkingField("sRubAnl_Paid"), WorkingField("sRubAnl_Rest")); }

int UobAnlPageProc(int event, intptr_t argument) {
    switch (event) {
        case kEventOpened:
            if (g_run.isCopy == 0) ReloadUobAnl();
            OpenUobAnl();
            return 0;
        default:
            break;
    }
    if (!PageShown()) return 0;
    switch (event) {
        case kNothing:
            return 0;
        case static_cast<int>(kCardsGrid):
            // A row picked in the tree is the card list's row change.
            ob::FinAnlListEvent(&ob::g_anlContext, kEventRowStyle, argument);
            ShowUobAnlRow();
            return 0;
        case kEditLine:
        case kEventInsertRequest:
            EditLine(event == kEditLine);
            return 1;
        case kDeleteLine:
        case kEventDeleteRequest:
            DeleteLine();
            return 1;
        case kEventFieldChanged:
            return static_cast<uint32_t>(argument) == kCardSumControl ? EnteredSum() : 0;
        case kFocusTree:
            FocusFormControl(kTreeFocusFirst);
            FocusFormControl(kTreeFocusSecond);
            return 0;
        case kRefresh:
            g_editFlag = 0;
            RefreshTree();
            return 0;
        case kEventCurrentRowChanged:
        case kEventRowStyle:
            ShowUobAnlRow();
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::savrel
