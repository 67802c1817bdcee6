#include "bank_page.h"

#include "analytics_page.h"
#include "bank_list.h"
#include "bank_payment.h"
#include "connect_payment.h"
#include "current_save.h"
#include "editor_state.h"
#include "kekv_breakdown.h"
#include "messages.h"
#include "module_settings.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "payment_group_sums.h"
#include "payment_links.h"
#include "statements.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/weskas.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
using decl::maltorn::kAnswerYes;

constexpr int kRefresh = 7776;
constexpr int kRowStyle = 60480;
constexpr int kUnlink = 60467;
constexpr int kUnlinkKey = 322;
constexpr int kOpen = 318;
constexpr int kNewPayment = 60468;
constexpr MessageCode kUnlinkQuestion{0x90303, 8};
constexpr MessageCode kDeletePaymentQuestion{0x90303, 12};
constexpr int kPostedKindOffset = 800;  // a payment's posting state is kept under its code + 800
constexpr int kPostedStyle = 516, kNoStatusStyle = 514, kPlainStyle = 1;

constexpr Bilingual kPosted = {"Документ проведен в ГК, удаление запрещено!",
                               "Документ проведений в ГК, видалення заборонено!"};
constexpr Bilingual kRemoveSumTitle = {"Внимание!", "Увага!"};
constexpr Bilingual kRemoveSum = {"Удалить сумму разноски Фин.Об. из платежного документа?",
                                  "Видалити суму розноски Фін.Зоб. з платіжного документа?"};
constexpr Bilingual kNotSaved = {"Изменения не были сохранены!", "Зміни не були збережені!"};

rt::Proxy<decl::porvek6::s_JR_GetAccess_> s_JR_GetAccess_;
rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
rt::Proxy<decl::weskas::f_BankDocChangeSm_> f_BankDocChangeSm_;
rt::Proxy<decl::weskas::f_DelBankDoc_> f_DelBankDoc_;
rt::Proxy<decl::norgai::f_LoadBankDoc_> f_LoadBankDoc_;

const ob::PaymentGroupStatements kGroupSums = {sql::kGroupArticleSums, sql::kGroupCardSums, sql::kStaleCardGroups,
                                               sql::kOrphanAnalytics, sql::kDuplicateGroups};

bool GridFocused() { return rt::XFocusCtl() == kBankGrid; }

bool Posted(int16_t docCode, int32_t payment) {
    const int16_t code = docCode == 0 ? int16_t{1} : docCode;
    return f_Entry_GetDocStt_(static_cast<int16_t>(code + kPostedKindOffset), payment, 0) != 0;
}

// Sums by KEKV unless the settings or the organisation distribute by analytic cards.
bool ByKekv() {
    const uint8_t control = g_cargo.distributionControl;
    return control == 1 || control == 3 || g_editor.analyticsCardMode == 0;
}

void RefreshGrid() { rt::XRefreshCtl(nullptr, kBankGrid); }

// The page after a change of the payments: the list and its total, the state, the breakdowns.
void AfterPaymentChange() {
    RefreshBnkDocList();
    SyncRfoClosedState();
    f_ReloadRfoAnl_();
    LoadTRubFKEK();
    RefreshGrid();
}

// What the user decided before anything is written.
struct UnlinkPlan {
    int16_t kind;    // the payment's link code as read under its lock
    bool grouped;    // the payment stays in a group of other obligations
    bool removeSum;  // the obligation's shares leave the payment's breakdowns and amount
    bool remove;     // the payment document is deleted
};

UnlinkPlan AskUnlink(int32_t payment, int32_t obligation) {
    UnlinkPlan plan{ob::g_bnkDoc.docLnk2, false, false, false};
    int asked = -1;  // the deletion question: -1 not asked yet
    if (plan.kind == kGroupLink) {
        plan.grouped = IsBnkInOtherGrp(payment, obligation) != 0;
        if (!plan.grouped) asked = maltorn::s_QueryBox_(kDeletePaymentQuestion) == kAnswerYes ? 1 : 0;
        if (asked != 1)
            plan.removeSum = rt::XQueryBoxStr(InLanguage(kRemoveSumTitle), InLanguage(kRemoveSum), 0, 0) == kAnswerYes;
    }
    if (!plan.grouped && asked == -1) asked = maltorn::s_QueryBox_(kDeletePaymentQuestion) == kAnswerYes;
    plan.remove = !plan.grouped && asked == 1;
    return plan;
}

// Writes the unlink in one transaction; false when a step failed (then nothing was written).
bool WriteUnlink(const UnlinkPlan& plan, int32_t payment, int32_t obligation) {
    rt::TableTransaction transaction(&ob::g_bnkDocRTable);
    if (!transaction.IsOpen()) return false;
    bool done = true;
    if (plan.kind == kSingleLink) done = SetBnkDocLnks(payment, 0, kNoLink);
    if (plan.kind == kGroupLink) {
        done = !plan.removeSum || (UpdBnkDocAnl(payment, obligation, 1) && UpdBnkDocSPay(payment, obligation, 1));
        done = done && DelRfoGrp(payment, obligation);
        if (done && plan.removeSum) f_BankDocChangeSm_(payment, ByKekv() ? 0 : 1);
        if (done && !plan.grouped) done = SetBnkDocLnks(payment, 0, kNoLink);
    }
    if (plan.remove) done = done && f_DelBankDoc_(payment) != 0;
    return done && transaction.Commit() != 0;
}

int UnlinkPayment() {
    const int32_t payment = ob::g_bnkDoc.rcd;
    const int32_t obligation = ob::g_rubFin.rcd;
    if (s_JR_GetAccess_(1, ob::g_bnkDoc.jrnRcd, 1, decl::porvek6::kJournalUnlink) == 0) return 1;
    if (maltorn::s_InquiryBox_(kUnlinkQuestion, 0, 8, 12) != kAnswerYes) return 0;
    if (Posted(ob::g_bnkDoc.cdDoc, payment)) {
        ShowWarning(kPosted);
        return 1;
    }
    TableDescr* payments = &ob::g_bnkDocRTable;
    // Another station works on the payment: its links stay, and nothing more is offered.
    if (maltorn::s_LockRecordAbsPrm_(payments, payment, __FILE_NAME__, __LINE__) == 0) {
        AfterPaymentChange();
        return 0;
    }
    const bool read = ReadBnkDocLnks(payment) != 0;
    const UnlinkPlan plan = AskUnlink(payment, obligation);
    const bool written = read && WriteUnlink(plan, payment, obligation);
    maltorn::s_UnlockRecordAbsPrm_(payments, payment, __FILE_NAME__, __LINE__);
    if (!written) ShowWarning(kNotSaved);
    AfterPaymentChange();
    return written ? 0 : 1;
}

int OpenPayment() {
    const int32_t payment = ob::g_bnkDoc.rcd;
    if (s_JR_GetAccess_(1, ob::g_bnkDoc.jrnRcd, 1, decl::porvek6::kJournalOpen) == 0) return 1;
    const bool inGroup = IsBnkInGrp(payment) != 0;
    if (inGroup) f_UpdateRfoGrpEdit_(payment, ob::g_rubFin.rcd, 0);
    decl::norgai::BnkDocOpenRequest request{};
    request.docCode = ob::g_bnkDoc.cdDoc;
    request.journal = ob::g_bnkDoc.jrnRcd;
    rt::s_StoreBaseFldPrm(&ob::g_rubFinTable, __FILE_NAME__, __LINE__);
    f_LoadBankDoc_(payment, g_editor.editable != 0 ? 1 : 2, &request);
    rt::s_DropBaseFldPrm(&ob::g_rubFinTable, 1, __FILE_NAME__, __LINE__);
    if (inGroup) f_UpdateRfoGrpEdit_(payment, ob::g_rubFin.rcd, 1);
    ob::UpdRfoSm(kGroupSums, payment);
    LoadTRubFKEK();
    f_ReloadRfoAnl_();
    RefreshBnkDocList();
    FindListedPayment(payment);
    RefreshGrid();
    return 0;
}

// The payment is written against the stored obligation: changes are saved first, and a new or
// copied obligation, or one whose changes cannot be saved, gets none.
int NewPayment() {
    const bool saved = g_editor.modified == 1 && SaveRfoNow();
    if (!saved && (!RfoStored() || g_editor.modified != 0)) return 1;
    if (saved) RefreshBnkDocList();
    const int32_t payment = CreateRfoPayment();
    if (payment != 0) ob::UpdRfoSm(kGroupSums, payment);
    RefreshBnkDocList();
    LoadTRubFKEK();
    f_ReloadRfoAnl_();
    SyncRfoClosedState();
    FindListedPayment(payment);
    RefreshGrid();
    return 0;
}

// The payment linked opens in its editor; one that cannot be read was not linked and opens nothing.
int LinkPayment() {
    if (g_editor.modified != 0 && !SaveRfoNow()) return 0;
    if (ConnectBnkDoc() != 1) return 0;
    RefreshGrid();
    rt::XPostCmd(kOpen);
    return 0;
}

int RowStyle() {
    if (!HasCurrentPayment()) return 0;
    int style = kPlainStyle;
    if (Posted(ob::g_bnkDoc.cdDoc, ob::g_bnkDoc.rcd))
        style = kPostedStyle;
    else if (ob::g_bnkDoc.stt == 0)
        style = kNoStatusStyle;
    s_SetRecordStyle_(0, kBankGrid, style);
    return 0;
}

}  // namespace

int BnkPageProc(int event, intptr_t) {
    switch (event) {
        case kRefresh:
            RefreshGrid();
            return 0;
        case kRowStyle:
            return RowStyle();
        case kUnlink:
        case kUnlinkKey:
            if (!HasCurrentPayment() || !GridFocused() || ob::g_bnkDoc.stt == 0 || g_editor.editable == 0) return 0;
            return UnlinkPayment();
        case kNewPayment:
            if (!GridFocused() || g_editor.editable == 0) return 0;
            return NewPayment();
        case kOpen:
            // The payment editor reads the obligation as stored: unsaved changes are saved first.
            if (!HasCurrentPayment() || !GridFocused()) return 0;
            if (g_editor.modified != 0 && !SaveRfoNow()) return 0;
            return OpenPayment();
        case kLinkPaymentCommand:
            if (!GridFocused()) return 0;
            return LinkPayment();
        default:
            return 0;
    }
}

}  // namespace velta::brasko
