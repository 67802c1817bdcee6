/*
 * Fills the template fields a flow takes from its two accounting objects, then leaves the base
 * document's kind, record and journal in `g_generation` for the line-by-line generators. The input
 * is the flow in `g_flow`, so its row must be in the buffer first. The base document can be set
 * twice, and the later one wins.
 */
#include "flow_document_fields.h"

#include <cstdint>

#include "base_documents.h"
#include "flow_tables.h"
#include "line_generators.h"
#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "template_fields.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/lantem.h"
#include "velta/proc.h"

namespace velta::dobrant {

namespace {

namespace ob = obligations;

constexpr int kObjectMode = 6;
constexpr int16_t kNoBaseDocumentFlag = 2;
constexpr int16_t kAdvanceReport = 12;
constexpr uint8_t kStatementTemplate = 5;

// An accounting object as LANTEM reads it: its name, account, bank account and flag byte.
struct AccountingObject {
    char name[TextBytes(100)];
    int32_t account;
    int32_t bankAccount;
    int16_t flags;
};

// `out` is emptied before the read, and object 0 returns false without calling LANTEM.
// FillFlowDocumentFields tests the flags even after a refused read, and relies on them then being
// 0.
bool ReadAccountingObject(int16_t object, AccountingObject& out) {
    static rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;
    out = {};
    MeroFD name = ob::TextField("FIN_OU_NM", nullptr, out.name);
    MeroFD account = ob::StoredField("Uno60_Sch", nullptr, &out.account, ob::kInt32);
    MeroFD bankAccount = ob::StoredField("Uno60_BSCd", nullptr, &out.bankAccount, ob::kInt32);
    MeroFD flags = ob::StoredField("Uno60_Flg", nullptr, &out.flags, ob::kInt16);
    MeroFD* const fields[] = {&account, &bankAccount, &flags, nullptr};
    return object != 0 && f_ReadOu_(&object, &name, 0, fields, 0, 0, kObjectMode, 0, 0, 0) != 0;
}

bool IsCashDocument(int16_t kind) { return kind == 10 || kind == 11; }

// The statement of a statement flow's base document has its lines selected; without the statement
// the flow has no base record to post lines from.
void KeepBaseDocument(const BaseDocument& base) {
    g_generation.baseKind = base.kind;
    g_generation.baseRecord = base.record;
    g_generation.journal = base.journal;
    // A failed selection zeroes only the record; kind and journal stay. ChooseFlowGenerator needs
    // a nonzero record, so it then picks no base-record generator.
    if (g_flow.cdTpl == kStatementTemplate && base.kind == kStatementKind && !SelectStatementLines(base.record))
        g_generation.baseRecord = 0;
}

// OU_ACC: the number of the object's bank account.
void FillBankAccountNumber(int32_t bankAccount) {
    static rt::Proxy<decl::dezorav::f_Crt_FillStruct_> f_Crt_FillStruct_;
    if (bankAccount == 0) return;
    FillByLookup("OU_ACC", [bankAccount](MeroFD* field) {
        // Emptied before the request, so a call that writes nothing leaves no older number behind.
        rt::XClearFld(field);
        decl::dezorav::BankAccountRequest request{&bankAccount, field};
        return f_Crt_FillStruct_(1, &request, 0);
    });
}

// Takes the first row of the query only; a failed run or an empty result gives 0.
int32_t ObjectDebtAccount() {
    int16_t object = g_flow.cdOu;
    int32_t account = 0;
    MeroFD objectField = ob::StoredField("Flow_CdOu", nullptr, &object, ob::kInt16);
    MeroFD accountField = ob::StoredField("Uno60_SchZab", nullptr, &account, ob::kInt32);
    ob::NamedQuery row(sql::kObjectDebtAccount, {&objectField}, {&accountField});
    return row.Run() && row.Next() ? account : 0;
}

// Reads the flow's `docRcd` as the report's record, so it is meaningful only for document kind 12.
int32_t AdvanceReportJournal() {
    int32_t report = g_flow.docRcd;
    int32_t journal = 0;
    MeroFD reportField = ob::StoredField("Flow_DocRcd", nullptr, &report, ob::kInt32);
    MeroFD journalField = ob::StoredField("Avn_JrnRcd", nullptr, &journal, ob::kInt32);
    ob::NamedQuery row(sql::kAdvanceJournal, {&reportField}, {&journalField});
    return row.Run() && row.Next() ? journal : 0;
}

}  // namespace

void FillFlowDocumentFields() {
    const FlowRecord& f = g_flow;
    AccountingObject object{};
    const bool found = ReadAccountingObject(f.cdOu, object);
    if (found) {
        PutTemplateText("FIN_OU_NM", object.name);
        FillBankAccountNumber(object.bankAccount);
        PutAccountCode({"SCH"}, object.account);
    }
    // This account comes from its own query, so it is put even when the object itself was not
    // read.
    PutAccountCode({"SCH_ZBL"}, ObjectDebtAccount());
    if (AccountingObject corresponding{}; ReadAccountingObject(f.cdOuTrn, corresponding)) {
        PutAccountCode({"SCH_RET"}, corresponding.account);
        PutTemplateText("FIN_SCHZ_OUNM", corresponding.name);
    }
    // Reset on each call, since the steps below may all be skipped and would leave the previous
    // flow's base document.
    g_generation.baseKind = 0;
    g_generation.baseRecord = 0;
    g_generation.journal = 0;
    // Flags 2 give 2 & 2 = 2 and skip the read; flags 5 give 5 & 2 = 0 and allow it.
    if ((object.flags & kNoBaseDocumentFlag) == 0) KeepBaseDocument(ReadBaseDocument(f.docRcd));
    if (IsCashDocument(f.cdDoc)) {
        const DocumentAccount account = ReadDocumentAccount(f.docRcd);
        PutAccountCode({"SCH_C", "CAS_SCH_C"}, account.account);
        PutTemplateInt("ACRD", account.card);
        // Replaces whatever was kept above, and applies even when the object's flag suppressed
        // that read.
        KeepBaseDocument(account.base);
    }
    if (f.cdDoc == kAdvanceReport) {
        LoadAdvanceReport(f.docRcd);
        // Only the journal is replaced; the base kind and record stay as set above.
        g_generation.journal = AdvanceReportJournal();
    }
}

}  // namespace velta::dobrant
