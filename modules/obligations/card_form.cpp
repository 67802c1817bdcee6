/*
 * Runs the form that adds or edits one line of a distribution, writes the accepted line into
 * TFinAnl and answers the card engine's requests on that table and the tree. f_RunAnlForm works
 * out the rest, opens the form and, after OK, has RefreshFinAnlList find or insert the card, write
 * its line and start the engine's update, which gets FinAnlCardWalk as its callback. Tree mode
 * edits the current node's line; otherwise a line for a picked card is entered. g_formRun,
 * g_anlEdit and the engine context carry the state between these steps.
 */
#include "card_form.h"

#include "card_edit.h"
#include "card_rest.h"
#include "card_tree.h"
#include "obligation_tables.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/boxes.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::obligations {
namespace {

namespace hadrel = decl::hadrel;

constexpr uint32_t kCardControl = 0x6000002;
constexpr uint32_t kCardNameControl = 0x6000003;
constexpr uint32_t kSumControl = 0x6000004;
constexpr uint32_t kCardsGridControl = 0x9000001;
constexpr int kCommandPickCard = 317;
constexpr MessageCode kCardRefused{460289, 1};
constexpr MessageCode kCardTwice{460289, 2};

rt::Proxy<hadrel::f_AnlCrd_Trans_ToObj_> f_AnlCrd_Trans_ToObj_;
rt::Proxy<hadrel::f_AnlCrd_Operate_> f_AnlCrd_Operate_;
rt::Proxy<hadrel::f_AnlCrd_OperateTrans_> f_AnlCrd_OperateTrans_;
rt::Proxy<hadrel::f_AnlCrd_FindOnBase_> f_AnlCrd_FindOnBase_;
rt::Proxy<hadrel::f_AnlCrd_InsertOnBase_> f_AnlCrd_InsertOnBase_;
rt::Proxy<hadrel::f_AnlCrd_BOSCard_> f_AnlCrd_BOSCard_;
rt::Proxy<hadrel::f_AnlCrd_Find_> f_AnlCrd_Find_;
rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
rt::Proxy<decl::dezorav::f_PutValSm_> f_PutValSm_;

rt::FormFrame<> g_cardForm("FIN\\wFinAnlEdit");

// The editor's state for one run of the form.
struct CardFormRun {
    uint8_t treeMode;
    uint8_t result;
    // Stays 0 outside tree mode; after OK it is compared with the engine's card to tell whether
    // the line has moved to another card.
    int64_t openedCard;  // the card edited when the form opened
};
CardFormRun g_formRun;

TableDescr* Lines() { return &g_tFinAnlTable; }

void Focus(uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(&g_cardForm, control, __FILE_NAME__, __LINE__);
}

// Positions TFinAnl on the card's row; false when the card has none.
bool FindLine(int64_t card) {
    rt::XSelectIndex(Lines(), 1);
    g_finAnl.rcdAnl = card;
    return rt::XGetKey(Lines(), __FILE_NAME__, __LINE__) != 0;
}

// Positions the tree on the node, restoring the tree's index; false when there is none.
bool FindNodeKeepingIndex(int64_t node) {
    const uint32_t index = rt::XCurIndex(&g_anlTreeTable);
    const bool found = FindTreeNode(node);
    rt::XSelectIndex(&g_anlTreeTable, index);
    return found;
}

void Show(uint32_t control, bool shown) {
    rt::g_meroWindow->ShowControl(&g_cardForm, control, shown ? 1 : 0, __FILE_NAME__, __LINE__);
}

void OpenCardForm() {
    AnalyticsEdit& e = g_anlEdit;
    // Both obligation editors may be loaded: the sum is this module's, whatever name the host finds first.
    rt::g_meroWindow->BindControl(&g_cardForm, kSumControl, CardEditField("tFinAnl_SmE"));
    g_formRun.openedCard = 0;
    f_GetValSm_(nullptr, CardEditField("tFinAnl_SmE"), nullptr);
    bool fromLine = false;
    if (g_formRun.treeMode != 0) {
        g_formRun.openedCard = g_anlTree.rcd;
        rt::ScopeState keep(Lines());
        fromLine = FindLine(g_formRun.openedCard);
        if (fromLine) e.smE = g_finAnl.sm;
    }
    // A card without a line starts from the whole rest: with 100 to distribute and 60 in the
    // lines, 40 is offered.
    if (!fromLine) e.smE = e.smOst;
    Show(kCardsGridControl, g_formRun.treeMode == 0);
    if (g_formRun.treeMode == 0) {
        Focus(kCardControl);
        return;
    }
    for (uint32_t control : {kCardControl, kCardNameControl}) {
        rt::g_meroWindow->EnableControl(&g_cardForm, control, 0, __FILE_NAME__, __LINE__);
        Show(control, false);
    }
    Focus(kSumControl);
}

// The engine judges the card first, then a new line is tested for a card already listed, and the
// total comes last. A refusal keeps the form open, as FinAnlEditForm ends it on OK only when this
// answers 1.
int CheckFinAnlLine() {
    if (f_AnlCrd_Operate_(&g_anlContext, hadrel::kAnlCheckCard, nullptr) != 0) {
        char reason[TextBytes(50)] = "";
        hadrel::AnlReasonBlock block = {0, static_cast<int32_t>(sizeof reason), reason};
        f_AnlCrd_Operate_(&g_anlContext, hadrel::kAnlReason, &block);
        maltorn::s_MessBox_(kCardRefused, reason);
        Focus(kCardControl);
        return 0;
    }
    if (g_formRun.treeMode == 0 && f_AnlCrd_FindOnBase_(&g_anlContext, 0, 0, 0, 0, 0, 1, 0) != 0) {
        maltorn::s_MessBox_(kCardTwice);
        return 0;
    }
    // The total takes in smE and, in tree mode, leaves out the stored row: with 100 to distribute
    // and rows of 30 and 50, changing the 50 to 80 gives 110 and is refused.
    if (CalcFinAnlRest(g_formRun.treeMode) == 0) {
        Focus(kSumControl);
        return 0;
    }
    return 1;
}

int FinAnlEditForm(int event, intptr_t argument) {
    const int mode = g_formRun.treeMode != 0 ? 0 : 1;
    if (f_AnlCrd_BOSCard_(&g_anlContext, &g_cardForm, event, argument, mode, 0, 0) != 0) return 1;
    switch (event) {
        case kEventOpened:
            OpenCardForm();
            break;
        case kEventFieldChanged:
            if (static_cast<uint32_t>(argument) == kSumControl && g_anlEdit.flg != 0) {
                LimitFinAnlEdit();
                // The cap changes smE behind the control, which has to be redrawn to show it: with
                // a limit of 50, an entry of 70 becomes 50.
                rt::g_meroWindow->RedrawControl(&g_cardForm, kSumControl);
            }
            break;
        case kEventEditRequest:
            g_formRun.result = 1;
            break;
        case kEventOk:
            if (CheckFinAnlLine() != 0) {
                rt::XEndForm(kEventOk);
            } else {
                rt::g_meroWindow->RefreshControl(&g_cardForm, kCardsGridControl);
            }
            break;
        case kEventCancel:
            g_anlEdit.smE = 0;
            rt::XEndForm(kEventCancel);
            break;
        // Control numbers arrive as events too; the grid posts the pick command only while the
        // card control has the focus.
        case static_cast<int>(kCardsGridControl):
            if (rt::g_meroWindow->FocusControl() == kCardControl) rt::g_meroWindow->PostCommand(kCommandPickCard);
            break;
        case static_cast<int>(kSumControl):
            f_AnlCrd_Find_(&g_anlContext, 0, 1, 1);
            Focus(kSumControl);
            rt::g_meroWindow->AcceptInput(&g_cardForm);
            break;
        default:
            break;
    }
    return 0;
}

// The line's new amount into TFinAnl; an existing line hands its old amount back in tFinAnl_Sm.
void WriteLine(int64_t card) {
    AnalyticsEdit& e = g_anlEdit;
    MeroFD* lineSum = FieldOf(*Lines(), "FinAnl_Sm");
    MeroFD* editSum = CardEditField("tFinAnl_Sm");
    if (!FindLine(card)) {
        rt::XClearRecord(Lines());
        // Clearing the record also wipes the key that FindLine set, so the card is put in again.
        g_finAnl.rcdAnl = card;
        // A sum is never lost to a missing currency module.
        if (f_PutValSm_(nullptr, lineSum, editSum) == 0) rt::XFldAssign(lineSum, editSum);
        rt::XInsert(Lines());
        return;
    }
    // The old and new amounts change places here, because AddLineToNode can take e.sm off a node
    // and then adds g_finAnl.sm.
    const int64_t old = g_finAnl.sm;
    g_finAnl.sm = e.sm;
    rt::XUpdate(Lines());
    e.sm = old;
}

int64_t RefreshFinAnlList() {
    hadrel::AnlEditState* context = &g_anlContext;
    f_AnlCrd_Trans_ToObj_(context);
    f_AnlCrd_OperateTrans_(context, hadrel::kAnlPrepareSearch, nullptr);
    // A miss is followed by a second search with one more flag set, and the card is inserted only
    // when both find nothing.
    if (f_AnlCrd_FindOnBase_(context, 0, 0, 0, 0, 1, 1, 0) == 0 &&
        f_AnlCrd_FindOnBase_(context, 0, 0, 0, 1, 1, 1, 0) == 0)
        f_AnlCrd_InsertOnBase_(context, 0, 0, 0, 0);
    const int64_t card = context->card;
    // When the edited line went to another card, its old row is deleted before the new one is
    // written, or the amount would count twice.
    if (g_formRun.treeMode != 0 && card != g_formRun.openedCard && FindLine(g_formRun.openedCard)) rt::XDelete(Lines());
    WriteLine(card);
    context->cells[0] = context->cells[1] = 0;
    f_AnlCrd_OperateTrans_(context, hadrel::kAnlStartUpdate, nullptr);
    const hadrel::AnlUpdateBlock block = {0, FinAnlCardWalk};
    return f_AnlCrd_OperateTrans_(context, g_formRun.treeMode != 0 ? hadrel::kAnlUpdateTree : hadrel::kAnlUpdateCards,
                                  &block);
}

void AddLineToNode(uint8_t flags) {
    // Bit 1 starts the node from zero and bit 2 takes out the line's old amount: a node of 100
    // whose line went from 30 to 45 becomes 100 - 30 + 45 = 115.
    if ((flags & 1) != 0) g_anlTree.sm = 0;
    if ((flags & 2) != 0) g_anlTree.sm -= g_anlEdit.sm;
    g_anlTree.sm += g_finAnl.sm;
    rt::XUpdate(&g_anlTreeTable);
}

// The TFinAnl row of the current node, or of the card TFinAnl held before; 0 when none.
int64_t FindNodeLine() {
    // FindLine overwrites rcdAnl with its search key, so the card held before must be saved ahead
    // of it.
    const int64_t previous = g_finAnl.rcdAnl;
    if (FindLine(g_anlTree.rcd)) return 1;
    FindNodeKeepingIndex(previous);
    return FindLine(previous) ? 1 : 0;
}

void DeleteNodeLine() {
    const int64_t card = g_finAnl.rcdAnl;
    if (card != g_anlTree.rcd) {
        FindNodeKeepingIndex(card);
        FindLine(card);
    }
    rt::XDelete(Lines());
}

}  // namespace

int f_RunAnlForm(hadrel::AnlWalk, uint8_t treeMode) {
    AnalyticsEdit& e = g_anlEdit;
    g_formRun = {treeMode, 0, 0};
    // CalcFinAnlRest and OpenCardForm take the edited card from g_anlTree.rcd, so the current row
    // has to be in the buffer first.
    if (treeMode != 0) rt::XLoadCurrent(&g_anlTreeTable);
    CalcFinAnlRest(treeMode);
    const CFormCallback callback(FinAnlEditForm);
    if (rt::XRunForm(&g_cardForm, &callback, &rt::g_meroModule) == kEventOk) {
        e.sm = e.smE;
        // A leftover smE would be added to the total by the next CalcFinAnlRest, so both exits
        // clear it.
        e.smE = 0;
        RefreshFinAnlList();
        return g_formRun.result;
    }
    e.smE = 0;
    g_formRun.result = 0;
    return 0;
}

int64_t FinAnlCardWalk(hadrel::AnlEditState* context, int request) {
    switch (request) {
        case hadrel::kWalkNone:
            return 1;
        case hadrel::kWalkAddLine:
            AddLineToNode(context->nodeFlags != nullptr ? *context->nodeFlags : 0);
            return 1;
        case hadrel::kWalkTakeLine:
            g_anlTree.sm -= g_finAnl.sm;
            rt::XUpdate(&g_anlTreeTable);
            return 1;
        case hadrel::kWalkTop:
            rt::XTop(Lines());
            return 1;
        case hadrel::kWalkNext:
            // The card number doubles as the walk's answer, and 0 tells the engine that the lines
            // have ended.
            return rt::XNext(Lines()) != 0 ? g_finAnl.rcdAnl : 0;
        case hadrel::kWalkFindLine:
            return FindNodeLine();
        case hadrel::kWalkDeleteLine:
            DeleteNodeLine();
            return 0;
        default:
            return 0;
    }
}

int64_t FinAnlListEvent(hadrel::AnlEditState* context, int event, intptr_t argument) {
    if (event == 42 || event == 43) return 0;
    const hadrel::AnlListEventBlock block = {event, argument};
    return f_AnlCrd_Operate_(context, hadrel::kAnlListEvent, &block);
}

}  // namespace velta::obligations
