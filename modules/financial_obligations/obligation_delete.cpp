// f_RubFinDelDoc_: deleting a financial obligation with its KEKV lines and analytics rows.
#include "analytics_rows.h"
#include "audit.h"
#include "card_fields.h"
#include "counterparty.h"
#include "document_callback.h"
#include "document_card.h"
#include "editor_procedures.h"
#include "editor_state.h"
#include "header_fields.h"
#include "messages.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/weskas.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr Bilingual kHasPayments = {"Финансовое обязательство содержит платёжные документы.\\nУдаление невозможно!",
                                    "Фінансове зобов'язання містить платіжні документи.\\nВидалення неможливе!"};
constexpr Bilingual kHasPostings = {"Нельзя удалять документ, если по нему есть проведеные проводки",
                                    "Не можна видаляти документ, якщо по ньому є проведені проводки"};
constexpr Bilingual kDatedWord = {"от", "від"};

rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;
rt::Proxy<decl::weskas::f_FindDoc_> f_FindDoc_;

// The organisation of the register day: its name, its bank account and its card switch.
void ReadCardOrganisation() {
    static MeroFD account = ob::TextField("Uno60_BSch", nullptr, g_named.cardBnkAccOu);
    static MeroFD cards = ob::StoredField("Uno60_AnlCrd", nullptr, &g_editor.analyticsCardMode, ob::kInt16);
    static constexpr FieldList fields = FieldsOf(account, cards);
    constexpr int32_t kOrganisationMode = 6;
    g_named.cardBnkAccOu[0] = '\0';
    g_editor.analyticsCardMode = 0;
    int16_t organisation = g_named.registerOuRcd;
    if (organisation != 0)
        f_ReadOu_(&organisation, CardField("sRubD_OuNm"), 0, fields, 0, 0, kOrganisationMode, 0, 0, 0);
}

// The delete's script sees the header of the obligation being deleted, also when no editor runs:
// its legal commitment's register day, organisation and base document, and its counterparty.
void FillDeletedHeader() {
    rt::ScopeState keepCommitments(&ob::g_rubRecTable);
    PositionCommitment(ob::g_rubFin.recRcd);
    ReadRegisterDay();
    FillRfoHeaderFields();
    ReadCardOrganisation();
    ReadRfoCounterparty();
}

bool HasPaymentDocuments() {
    obligations::NamedQuery query(sql::kPaymentDocuments, {&ob::g_rubFinRcdField},
                                  {ob::FieldOf(ob::g_bnkDocRTable, "BnkDoc_Rcd")});
    return query.Run() && query.Next();
}

// The obligation's KEKV lines and analytics rows.
void DeleteBreakdowns(int32_t obligation) {
    TableDescr* lines = &ob::g_rubFkekTable;
    rt::XSelectIndex(lines, 2);
    ob::g_kekvLine.finRcd = obligation;
    rt::XPart(lines, 1, __FILE_NAME__, __LINE__);
    rt::XDeleteAll(lines);
    rt::XPart(lines, 0, __FILE_NAME__, __LINE__);
    ob::DeleteAnalyticsRows(ob::kObligationDocCode, obligation);
}

// The locked current obligation goes with its breakdowns in one transaction; false when the
// script refused or the row could not be deleted (then nothing was).
bool DeleteLocked() {
    TableDescr* rubFin = &ob::g_rubFinTable;
    FillRfoDocCard();
    const int16_t editorCardMode = g_editor.analyticsCardMode;
    FillDeletedHeader();
    const bool refused = ScriptRefuses(obligations::kStageDelete);
    g_editor.analyticsCardMode = editorCardMode;
    DelDocPreTrScript();
    if (refused) {
        maltorn::s_UnlockRecordPrm_(rubFin, __FILE_NAME__, __LINE__);
        return false;
    }
    const ob::RubFinRecord deleted = ob::g_rubFin;
    rt::TableTransaction transaction(rubFin);
    DeleteBreakdowns(deleted.rcd);
    // The table service only notes a refused delete, so the user hears of it here.
    if (!ob::Saved(maltorn::s_UnlockDeletePrm_(rubFin, __FILE_NAME__, __LINE__) != 0 && transaction.Commit() != 0))
        return false;
    char docTypeName[decl::weskas::kDocNameBytes] = "";
    f_FindDoc_(deleted.cdDoc, 0, docTypeName);
    ob::WriteAudit(ob::kAuditDeleted, deleted.rcd, "%s №%s %s %v", docTypeName, deleted.regNum, InLanguage(kDatedWord),
                   static_cast<int>(deleted.dt));
    return true;
}

}  // namespace

int f_RubFinDelDoc_(int32_t obligation, uint8_t locate) {
    TableDescr* rubFin = &ob::g_rubFinTable;
    rt::ScopeState keepObligations(rubFin);
    rt::ScopeState keepLines(&ob::g_rubFkekTable);
    bool located = locate != 0;
    if (!located) {
        rt::XSelectIndex(rubFin, 1);
        ob::g_rubFin.rcd = obligation;
        located = rt::XGetKey(rubFin, __FILE_NAME__, __LINE__) != 0;
    }
    if (HasPaymentDocuments()) {
        ShowWarning(kHasPayments);
        return 0;
    }
    if (!located) return 0;
    if (f_Entry_GetDocStt_(ob::g_rubFin.cdDoc, ob::g_rubFin.rcd, 0) != 0) {
        ShowWarning(kHasPostings);
        return 0;
    }
    if (maltorn::s_QueryBox_(MessageCode{0x90303, 2}) != decl::maltorn::kAnswerYes) return 0;
    if (maltorn::s_LockRecordPrm_(rubFin, __FILE_NAME__, __LINE__) == 0) return 0;
    return DeleteLocked() ? 1 : 0;
}

}  // namespace velta::brasko
