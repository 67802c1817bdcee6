/*
 * Holds the list of payments shown in the bank grid, as the data set of one long-lived query, and
 * derives the total and the closed state from it. PrepareBnkDocList builds the query and binds the
 * grid; RefreshBnkDocList refills the same data set afterwards. Rows are read through the shared
 * g_bnkDoc buffer and g_shown, so moving in the list changes what other code sees as the current
 * payment. SyncRfoClosedState relies on the rows as last loaded and belongs after a refresh.
 */
#include "bank_list.h"

#include "editor_state.h"
#include "form.h"
#include "kekv_page.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/controls.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/temp_indexes.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
using ob::StoredField;

constexpr uint32_t kByPayment = 2;  // the list's index on BnkDoc_Rcd

struct ShownPayment {
    char number[TextBytes(20)];  // sBnkDoc_Cd
    uint16_t date;               // sBnkDoc_Dt
    int64_t sum;                 // sBnkDoc_Sm
};
ShownPayment g_shown;
int32_t g_site;                     // pCdSte
int64_t g_total;                    // sRub_DcSm0
char g_journalName[TextBytes(50)];  // sRub_JrnNm

// Positions matter: PrepareBnkDocList binds entries 0 to 2 as result columns, and JournalNameField
// answers entry 4.
MeroFD g_fields[] = {
    ob::TextField("sBnkDoc_Cd", "Номер", g_shown.number),
    StoredField("sBnkDoc_Dt", "Дата", &g_shown.date, ob::kDate),
    StoredField("sBnkDoc_Sm", "Сумма", &g_shown.sum, ob::kSum),
    StoredField("sRub_DcSm0", "Сумма документа", &g_total, ob::kSum),
    ob::TextField("sRub_JrnNm", "Журнал", g_journalName),
};
MeroFD g_siteField = StoredField("pCdSte", nullptr, &g_site, ob::kInt32);

rt::TSimpleQuery g_query;  // RfoBankDocQuery

MeroFD* BnkField(const char* name) { return ob::FieldOf(ob::g_bnkDocRTable, name); }

void SumListed() {
    // Each XNext puts the row's sum into g_shown.sum, which is added here; without a data set the
    // total is 0.
    g_total = 0;
    TableDescr* rows = g_query.DataSet();
    if (rows == nullptr) return;
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) g_total += g_shown.sum;
}

}  // namespace

void PrepareBnkDocList() {
    g_query.Close();
    g_query.Params().Add(&ob::g_rubFinRcdField).Add(&g_siteField);
    for (const char* name :
         {"BnkDoc_Rcd", "BnkDoc_CdDoc", "BnkDoc_JrnRcd", "BnkDoc_RcdLnk2", "BnkDoc_DocLnk2", "BnkDoc_Stt"})
        g_query.Fields().Add(BnkField(name));
    g_query.Fields().Add(&g_fields[0]).Add(&g_fields[1]).Add(&g_fields[2]);
    // The site is bound as a parameter by address, so it has to be set before Execute.
    g_site = rt::XSiteKey();
    if (g_query.Prepare(sql::kBankDocuments.name, sql::kBankDocuments.text, 1) == 0) return;
    ob::g_bnkDoc.rcdLnk2 = 0;
    g_query.Execute();
    TableDescr* rows = g_query.DataSet();
    if (rt::XHasIndex(rows, kByPayment) == 0) rt::XDefineIndex(rows, kByPayment, "BnkDoc_Rcd");
    rt::XSelectIndex(rows, kByPayment);
    rt::XBindGrid(ObligationForm(), kBankGrid, rows);
    SumListed();
}

void RefreshBnkDocList() {
    TableDescr* rows = g_query.DataSet();
    // Only a list without a data set goes through the full preparation; otherwise the index and
    // the grid binding are kept.
    if (rows == nullptr) return PrepareBnkDocList();
    // Execute fills the same data set, so the old rows are removed first or they would be listed
    // and totalled again.
    rt::XDeleteAll(rows);
    g_query.Execute();
    SumListed();
}

bool HasCurrentPayment() {
    TableDescr* rows = g_query.DataSet();
    return rows != nullptr && rt::XHasRecord(rows) != 0;
}

bool FindListedPayment(int32_t payment) {
    TableDescr* rows = g_query.DataSet();
    if (rows == nullptr) return false;
    if (rt::XHasIndex(rows, kByPayment) == 0) rt::XDefineIndex(rows, kByPayment, "BnkDoc_Rcd");
    rt::s_TmpSetIndexPrm(rows, kByPayment, __FILE_NAME__, __LINE__);
    ob::g_bnkDoc.rcd = payment;
    const bool found = rt::XFastGetKey(rows, __FILE_NAME__, __LINE__) != 0;
    // The index used before the search is put back whether or not the payment was found.
    rt::s_PrevSetIndexPrm(rows, __FILE_NAME__, __LINE__);
    return found;
}

int64_t ListedPaymentsTotal() { return g_total; }

int SyncRfoClosedState() {
    TableDescr* rows = g_query.DataSet();
    const int8_t listed = rows != nullptr && rt::XNotEmpty(rows) != 0 ? 1 : 0;
    // An unchanged state needs neither lock nor write. The first listed payment takes it from 0 to
    // 1, and the loss of the last one takes it back to 0.
    if (ob::g_rubFin.stt == listed) return 1;
    TableDescr* rubFin = &ob::g_rubFinTable;
    // An editable run holds the obligation's lock until it closes: taking it again here and releasing
    // it would leave the document open to another station.
    const bool held = g_editor.editorOpen != 0 && g_editor.editable != 0 && g_editor.request.mode == kRfoEdit;
    if (!held && maltorn::s_LockRecordPrm_(rubFin, __FILE_NAME__, __LINE__) == 0) return 1;
    // Only the state is written: the buffer may hold header changes the user has not saved.
    static MeroFD* const state = ob::FieldOf(*rubFin, "RubFin_Stt");
    const int8_t before = ob::g_rubFin.stt;
    // The statement reads the new state from the buffer, so it is set before the run; after a
    // failure the old value returns, keeping buffer and stored record alike.
    ob::g_rubFin.stt = listed;
    if (!ob::NamedQuery(sql::kObligationState, {state, &ob::g_rubFinRcdField}, {}).Run()) ob::g_rubFin.stt = before;
    if (!held) maltorn::s_UnlockRecordPrm_(rubFin, __FILE_NAME__, __LINE__);
    ToggleRfoHeaderLock(1);  // a closed obligation's header is locked unless the user unlocked it
    return 1;
}

void CloseBnkDocList() { g_query.Close(); }

MeroFD* JournalNameField() { return &g_fields[4]; }

std::vector<MeroFD*> BankPageFields() {
    std::vector<MeroFD*> fields;
    for (MeroFD& field : g_fields) fields.push_back(&field);
    return fields;
}

void f_SetBnkDocLst_() { RefreshBnkDocList(); }

}  // namespace velta::brasko
