/*
 * Joins a payment the user picks to the obligation held in g_rubFin. ConnectBnkDoc chooses the
 * payment, reads its present link, asks how its amount should change and hands the answers, packed
 * in a Link, to WriteLink, which writes breakdowns and group rows in one transaction. The
 * questions are settled before the transaction opens, and the lists on screen are reloaded after
 * it ends. The payment's amount travels between the steps in the file-wide g_amount and its field
 * descriptor.
 */
#include "connect_payment.h"

#include <optional>

#include "analytics_page.h"
#include "analytics_tables.h"
#include "bank_journal.h"
#include "bank_list.h"
#include "card_fields.h"
#include "editor_state.h"
#include "kekv_breakdown.h"
#include "messages.h"
#include "module_settings.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "payment_distribution.h"
#include "payment_links.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/weskan.h"
#include "velta/boxes.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::brasko {

namespace {

namespace ob = obligations;
namespace norgai = decl::norgai;

using decl::maltorn::kAnswerYes;
constexpr uint8_t kProcessPayments = 6;
constexpr int16_t kPaymentDocCode = 1;
constexpr int kAmountChange = 2;  // the change protocol's kind: the amount

constexpr Bilingual kForeignArticle = {
    "Не найден КЭКР в связанном фин. об. или сумма разноски по КЭКР в платежном документе превышает таковую в фин. "
    "об.!",
    "Не знайдено КЕКВ в пов'язаному фін. зоб. або сума розноски по КЕКВ у платіжному документі перевищує таку в фін. "
    "зоб.!"};
constexpr Bilingual kNotSaved = {"Изменения не были сохранены!", "Зміни не було збережено!"};
constexpr Bilingual kQuestionTitle = {"Внимание", "Увага!"};
constexpr Bilingual kChangeAmount = {"Изменить сумму платежного документа на остаток оплаты по Фин.Об.?",
                                     "Змінити суму платіжного документу на залишок оплати по фін.зоб.?"};
constexpr Bilingual kAddRest = {"Прибавить остаток оплаты по Фин.Об. к сумме платежного документа?",
                                "Додати остаток оплати по фін.зоб. до суми платіжного документа?"};

rt::Proxy<norgai::b_DocSelFinProc_> b_DocSelFinProc_;
rt::Proxy<norgai::f_DelFinAnl_> f_DelFinAnl_;
rt::Proxy<norgai::f_CDP_EntryBnkDoc_> f_CDP_EntryBnkDoc_;
rt::Proxy<norgai::f_CDP_BegBnkDoc_> f_CDP_BegBnkDoc_;
rt::Proxy<norgai::f_CDP_BnkDocChg_> f_CDP_BnkDocChg_;
rt::Proxy<norgai::f_CDP_EndBnkDoc_> f_CDP_EndBnkDoc_;
rt::Proxy<norgai::f_CDP_ExitBnkDoc_> f_CDP_ExitBnkDoc_;
rt::Proxy<decl::weskan::f_BankDocChangeSm_> f_BankDocChangeSm_;

int64_t g_amount;  // pSm: the chosen payment's amount
MeroFD g_amountField = ob::StoredField("pSm", nullptr, &g_amount, ob::kSum);
char g_paymentAccount[TextBytes(255)];  // sPmtAcc
MeroFD g_paymentAccountField = ob::TextField("sPmtAcc", nullptr, g_paymentAccount);

// The organisation's account payments are chosen by; empty when it has none.
void ReadPaymentAccount() {
    // Cleared first, so an organisation without a row ends with an empty string and not with the
    // account of the former call.
    g_paymentAccount[0] = '\0';
    ob::NamedQuery query(sql::kPaymentAccount, {ob::FieldOf(ob::g_rubRecTable, "RubRec_RcdOU")},
                         {&g_paymentAccountField});
    if (query.Run()) query.Next();
}

// The payment the user chose in NORGAI's selection; nullopt when none was chosen.
std::optional<int32_t> ChoosePayment() {
    // The block carries addresses, so the inputs sit in statics that are refilled on each call.
    // The result, chosen, is a local: its address is valid only until this function returns.
    static const int16_t one = 1;
    static const int16_t obligationKind = ob::kObligationDocCode;
    static int16_t journal;
    static uint16_t date;
    static int32_t counterparty;
    static int32_t obligation;
    int32_t chosen = 0;
    // Zeroed so that the amount of a payment chosen earlier does not linger in g_amount.
    g_amount = 0;
    journal = FindBnkJournal(kProcessPayments, kPaymentDocCode, ob::g_rubRec.rcdOu, 0);
    date = ob::g_rubFin.dt;
    counterparty = ob::g_rubFin.ptnRcd;
    obligation = ob::g_rubFin.rcd;
    ReadPaymentAccount();
    norgai::DocSelFinBlock block{};
    block.marker = 1;
    block.one = &one;
    block.journal = &journal;
    block.accountName = g_header.account;
    block.chosen = &chosen;
    block.date = &date;
    block.amount = &g_amountField;
    block.counterparty = &counterparty;
    block.paymentAccount = g_paymentAccount[0] != '\0' ? g_paymentAccount : nullptr;
    block.obligationKind = &obligationKind;
    block.obligation = &obligation;
    block.organisation = ob::g_rubRec.rcdOu;
    // Zero means the selection was left. Another answer can still come with chosen at 0, which
    // ConnectBnkDoc tests separately.
    if (b_DocSelFinProc_(kLinkPaymentCommand, 0, 0, &block) == 0) return std::nullopt;
    return chosen;
}

bool HasAnalytics() { return rt::YSize(&g_anlTreeTable) != 0; }

// The payment and what the user decided about its amount.
struct Link {
    int32_t payment;
    int32_t obligation;
    int16_t kind;      // the payment's link before
    int32_t linkedTo;  // with a single link, the obligation it pays
    // True leaves the payment's amount alone and hands it to the writers through amount(); false
    // gives them null, and WriteLink may then recount the amount.
    bool keepAmount;
    MeroFD* amount() const { return keepAmount ? &g_amountField : nullptr; }
    // A payment linked singly to obligation 7 gives false while 7 is edited and true while 8 is.
    // In the first case its rows are only turned into group rows, and the amount is not recounted.
    bool ToOtherObligation() const { return linkedTo != obligation; }
};

bool Ask(const Bilingual& question) {
    // An answer other than yes counts as no, so callers must give the no branch the outcome that
    // suits a user who just leaves the box.
    return rt::XQueryBoxStr(InLanguage(kQuestionTitle), InLanguage(question), 0, 0) == kAnswerYes;
}

// The user's answers for a payment of no obligation; false when the user refused the link.
bool AnswersForFreePayment(Link& link) {
    const bool overdrawn = CheckSumAfterConnect() != 0;
    if (overdrawn) ShowWarning(kForeignArticle);
    // Yes accepts the link even after the warning and leaves keepAmount false, so the amount will
    // be recounted. No is accepted only when the check above found nothing; the amount is then
    // kept as it stands.
    if (Ask(kChangeAmount)) return true;
    if (overdrawn) {
        ShowWarning(kNotSaved);
        return false;
    }
    link.keepAmount = true;
    return true;
}

bool LinkFreePayment(const Link& link) {
    if (HasKekvLines() != 0) {
        // A kept amount is distributed over the lines. Otherwise DeleteFDocSPay runs before
        // InsBnkDocSPay, so the payment's old breakdown does not add to the new one, and a failed
        // deletion skips the insertion.
        const bool breakdown = link.keepAmount ? DistributeBnkDocSPay(kPaymentDocCode, link.payment, &g_amountField)
                                               : DeleteFDocSPay(kPaymentDocCode, link.payment, 0) &&
                                                     InsBnkDocSPay(link.payment, link.obligation);
        if (!breakdown || !InsRfoGrpSPay(link.payment, link.obligation, link.amount())) return false;
    }
    if (!HasAnalytics()) return true;
    if (g_amount == 0) {
        f_DelFinAnl_(kPaymentDocCode, link.payment, 0);
        if (!InsBnkDocAnl(link.payment, link.obligation, link.amount())) return false;
    }
    // Analytics the payment already has are kept and only updated below. The count is taken after
    // the branch for a zero amount, so rows inserted there are not inserted a second time.
    if (CountBnkDocAnl(link.payment) == 0 && !InsBnkDocAnl(link.payment, link.obligation, link.amount())) return false;
    return UpdBnkDocAnl(link.payment, link.obligation, 0) && InsRfoGrpAnl(link.payment, link.obligation, link.amount());
}

// A payment of one obligation or of a group joins with this obligation too; a single link turns
// into group rows of the obligation it paid first.
bool LinkLinkedPayment(const Link& link) {
    // The copies come first, before the steps below add this obligation's part to the payment's
    // breakdown. A group link skips them and goes straight on to the other steps.
    if (link.kind == kSingleLink &&
        !(CopyBnkDocSPayToGrp(link.payment, link.linkedTo) && CopyBnkDocAnlToGrp(link.payment, link.linkedTo)))
        return false;
    if (!link.ToOtherObligation()) return true;
    if (HasKekvLines() != 0) {
        if (!InsRfoGrpSPay(link.payment, link.obligation, link.amount())) return false;
        const bool breakdown = link.keepAmount ? DistributeBnkDocSPay(kPaymentDocCode, link.payment, &g_amountField)
                                               : UpdBnkDocSPay(link.payment, link.obligation, 0) &&
                                                     InsBnkDocSPay(link.payment, link.obligation);
        if (!breakdown) return false;
    }
    if (!HasAnalytics()) return true;
    if (!InsRfoGrpAnl(link.payment, link.obligation, link.amount())) return false;
    // With the amount kept, only the group rows record this obligation's analytics and the
    // payment's own are left untouched; otherwise they are updated and this obligation's are
    // added.
    return link.keepAmount ||
           (UpdBnkDocAnl(link.payment, link.obligation, 0) && InsBnkDocAnl(link.payment, link.obligation));
}

// The payment's amount follows its new breakdown, inside NORGAI's change protocol.
void RecountAmount(int32_t payment) {
    // With distributionControl 2 and a nonzero card mode the flag passed on is 1; with
    // distributionControl 1 or 3 it is 0 whatever the card mode.
    const bool byCards =
        g_cargo.distributionControl != 1 && g_cargo.distributionControl != 3 && g_editor.analyticsCardMode != 0;
    // The calls nest: entry and exit enclose begin and end, and the kind of change is announced
    // before the amount is changed. A step added between them must not return early, or the
    // protocol stays open.
    f_CDP_EntryBnkDoc_();
    f_CDP_BegBnkDoc_(payment);
    f_CDP_BnkDocChg_(kAmountChange);
    f_BankDocChangeSm_(payment, byCards ? 1 : 0);
    f_CDP_EndBnkDoc_(0);
    f_CDP_ExitBnkDoc_();
}

// All of the link in one transaction: what failed is reported where it failed and nothing stays.
bool WriteLink(const Link& link) {
    rt::TableTransaction transaction(&ob::g_rfoGrpTable);
    // Each return before Commit leaves the work uncommitted, so the helpers report failure by
    // returning false and need no undoing of their own.
    if (!transaction.IsOpen()) return false;
    const bool free = link.kind != kSingleLink && link.kind != kGroupLink;
    if (!(free ? LinkFreePayment(link) : LinkLinkedPayment(link))) return false;
    // The recount follows the breakdown, so it has to run after the link is written, and still
    // inside the transaction so that a later failure undoes it too.
    if (!link.keepAmount && link.ToOtherObligation()) RecountAmount(link.payment);
    // Whatever link the payment had, it ends as a group link with 0 for its single obligation; the
    // group rows then tell which obligations it pays. Commit is not reached when this update
    // fails.
    return SetBnkDocLnks(link.payment, 0, kGroupLink) && transaction.Commit() == 1;
}

}  // namespace

uint8_t ConnectBnkDoc() {
    if (g_editor.editable == 0) return 0;
    const std::optional<int32_t> payment = ChoosePayment();
    // ReadBnkDocLnks has to succeed before the next line, which takes the payment's former link
    // from g_bnkDoc.
    if (!payment || *payment == 0 || ReadBnkDocLnks(*payment) == 0) return 0;
    Link link{*payment, ob::g_rubFin.rcd, ob::g_bnkDoc.docLnk2, ob::g_bnkDoc.rcdLnk2, false};
    if (link.kind != kSingleLink && link.kind != kGroupLink) {
        if (!AnswersForFreePayment(link)) return 0;
    } else {
        // Here a no only keeps the amount; unlike the branch for a free payment, it cannot cancel
        // the link.
        link.keepAmount = !Ask(kAddRest);
    }
    const bool written = WriteLink(link);
    // Done after a failed write as well, so that the form shows the stored rows again after a
    // rollback. The list is refilled before the payment is looked up in it.
    RefreshBnkDocList();
    SyncRfoClosedState();
    FindListedPayment(*payment);
    LoadTRubFKEK();
    f_ReloadRfoAnl_();
    return written ? 1 : 0;
}

}  // namespace velta::brasko
