/*
 * Answers the document service's phases for an obligation: RfoDocCallback switches on the phase
 * and works on shared state, namely the record buffer g_rubFin, the commitment buffer g_rubRec and
 * the run's request in g_editor. Loading turns a copy or new request into a fresh record, then
 * fills breakdown, analytics and header from it. Saving writes the record and remembers its key,
 * and the phase after it prepares the buffers for the next new obligation. Saving and deleting
 * answer 0 when the script refuses.
 */
#include "document_callback.h"

#include "analytics_page.h"
#include "audit.h"
#include "counterparty.h"
#include "document_card.h"
#include "editor_state.h"
#include "financial_obligations/exports.h"
#include "header_fields.h"
#include "kekv_breakdown.h"
#include "messages.h"
#include "module_settings.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_save.h"
#include "obligation_tables.h"
#include "posting_params.h"
#include "statements.h"
#include "user_fields.h"
#include "validation.h"
#include "velta/abi/procs/beltro.h"
#include "velta/abi/procs/quentar.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/procs/peldor.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/temp_indexes.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
namespace quentar = decl::quentar;

constexpr Bilingual kSavedAudit = {"Финансовое обязательство №%s Дата: %v", "Фінансове зобов'язання №%s Дата: %v"};

rt::Proxy<decl::brasko::f_RubFinDelDoc_> f_RubFinDelDoc_;

// Notes the source's key while the record buffer still holds it, so it must run before that key is
// changed. copyPending later makes Load take the breakdown from CopyTRubFKEK.
void StartCopy() {
    g_editor.copyPending = 1;
    g_editor.copySource = ob::g_rubFin.rcd;
    g_editor.request.savedHeader = 0;
}

constexpr int8_t kBaseAccount = 16;  // an account of the trade system

// The counterparty account named in the base document of the legal commitment.
void ReadBaseDocumentAccount() {
    static rt::Proxy<decl::beltro::s_GetAccPrm_> s_GetAccPrm_;
    // Zeroed first, so a disabled check, a document type without a lookup or a failed read leaves
    // 0, which the last line takes as no account.
    g_named.docPtnSch = 0;
    if (g_cargo.checkAccount == 0) return;
    // Types 1 and 3 use kStoreAccount, 9 uses kContractAccount and 16 asks the trade system; type
    // 5, for instance, matches none of them and leaves the account at 0.
    const int8_t type = ob::g_rubRec.dcTpNum;
    const sql::Statement* statement = type == 1 || type == 3 ? &sql::kStoreAccount
                                      : type == 9            ? &sql::kContractAccount
                                                             : nullptr;
    if (type == kBaseAccount) {
        decl::beltro::AccountRecord account{};
        if (s_GetAccPrm_(ob::g_rubRec.dcRcd, &account) != 0) g_named.docPtnSch = account.counterpartyAccount;
    } else if (statement != nullptr) {
        obligations::NamedQuery query(*statement, {ob::FieldOf(ob::g_rubRecTable, "RubRec_DcRcd")},
                                      {NamedField("gsDocPtnSch")});
        if (query.Run()) query.Next();
    }
    // Only a new obligation takes over the account; a stored one keeps the account it has.
    if (g_named.docPtnSch != 0 && g_editor.request.mode == kRfoNew) ob::g_rubFin.shtRcd = g_named.docPtnSch;
}

// An empty new obligation of the legal commitment in the record buffer.
void PrepareNewObligation() {
    ob::RubFinRecord& f = ob::g_rubFin;
    TableDescr* rubFin = &ob::g_rubFinTable;
    // Unpositioning and clearing come first, so nothing of the obligation shown before carries
    // over into the new one.
    rt::XUnposition(rubFin);
    rt::XClearRecord(rubFin);
    f.recRcd = ob::g_rubRec.rcd;
    maltorn::s_InsertRecordPrm_(rubFin, __FILE_NAME__, __LINE__);
    f.dt = g_cargo.defaultDate != 0 ? ob::g_rubRec.dtRub : maltorn::s_GetSrvDateTime_(0);
    f.ptnRcd = ob::g_rubRec.kAgRcd;
    NextRfoRegisterNumber();
}

// The postings of a stored obligation are loaded for the editor; a new one starts without any.
void LoadPostings() {
    static rt::Proxy<decl::peldor::f_Entry_Load_> f_Entry_Load_;
    static rt::Proxy<decl::peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    const ob::RubFinRecord& f = ob::g_rubFin;
    // SaveRfoDocument sets cdDoc, so 0 here means a record that has not been through a save.
    if (f.cdDoc != 0) {
        f_Entry_Load_(f.cdDoc, f.rcd, 0, 0);
    } else {
        f_Entry_ClearPrwFull_(0, 0, 0, 1, 1, 0);
    }
}

int Load() {
    ob::RubFinRecord& f = ob::g_rubFin;
    // Called before the copy branch zeroes f.rcd, while the buffer still names the obligation that
    // is being copied.
    LoadRfoUserFields();
    if (g_editor.request.mode == kRfoCopy) {
        // StartCopy reads the source key that is zeroed two lines below. The mode then becomes
        // new, so the rest of Load treats the copy as a new obligation.
        StartCopy();
        g_editor.request.mode = kRfoNew;
        f.rcd = 0;
        maltorn::s_InsertRecordPrm_(&ob::g_rubFinTable, __FILE_NAME__, __LINE__);
        NextRfoRegisterNumber();
    } else if (g_editor.request.mode == kRfoNew) {
        PrepareNewObligation();
    }
    g_editor.postingsFromForm = 0;
    // A copy takes its breakdown from the source and skips LoadPostings, so postings are neither
    // loaded nor cleared for it here.
    if (g_editor.copyPending != 0) {
        CopyTRubFKEK();
    } else {
        LoadTRubFKEK();
        LoadPostings();
    }
    // The commitment has to be current before ReadBaseDocumentAccount, which takes the document's
    // type and key from g_rubRec.
    PositionCommitment(f.recRcd);
    LoadRfoAnalytics();
    FillRfoHeaderFields();
    g_editor.request.counterparty = f.ptnRcd;
    g_editor.request.account = f.shtRcd;
    ReadRfoCounterparty();
    // Must stand before ReadBaseDocumentAccount, which may set the base document's account; the
    // other way round that account would be lost. A copy has mode new by now, so it drops the
    // source's account too, while request.account above still holds it.
    if (g_editor.request.mode == kRfoNew) f.shtRcd = 0;
    ReadBaseDocumentAccount();
    return 1;
}

// The save is answered as done only when the obligation's row was written.
int SaveRfoDocument() {
    // The counterparty texts and the document code are put into the buffer first, so that the
    // script check and the save both work on the finished record.
    SnapshotRfoCounterparty();
    ob::g_rubFin.cdDoc = ob::kObligationDocCode;
    if (ScriptRefuses(obligations::kStageSave)) return 0;
    if (!SaveObligation()) return 0;
    // RfoStored compares this key with the buffer, so it is taken only once the row has been
    // written.
    g_editor.savedRcd = ob::g_rubFin.rcd;
    ob::WriteAudit(ob::kAuditSaved, ob::g_rubFin.rcd, InLanguage(kSavedAudit), ob::g_rubFin.regNum,
                   static_cast<int>(ob::g_rubFin.dt));
    return 1;
}

int PrepareNextRfoDocument() {
    PositionCommitment(ob::g_rubRec.rcd);
    // The settings are loaded before PrepareNewObligation, which reads defaultDate from g_cargo to
    // choose the new date.
    g_settings.Load(g_cargo);
    ClearRfoHeaderFields();
    PrepareNewObligation();
    return 1;
}

// The obligation of the caller's current row becomes the one the editor shows. An editable run holds
// the lock of the obligation it was asked for and edits no other, so it follows only that one; a
// view follows any.
void FollowCaller() {
    TableDescr* caller = g_editor.callerData;
    if (g_editor.request.mode != kRfoEdit || caller == nullptr || rt::XLoadCurrent(caller) == 0) return;
    const MeroFD* callerKey = ob::FieldOf(*caller, "RubFin_Rcd");
    if (callerKey == nullptr) return;
    ob::RubFinRecord& f = ob::g_rubFin;
    // The caller's key is assigned first and checked afterwards, so the former one is kept to be
    // put back. If 10 is being edited and the caller stands on 12, the buffer briefly holds 12 and
    // returns to 10; in a view, 12 is loaded.
    const int32_t shown = f.rcd;
    rt::XFldAssign(ob::FieldOf(ob::g_rubFinTable, "RubFin_Rcd"), callerKey);
    if (g_editor.editable != 0 && f.rcd != g_editor.request.recordId) {
        f.rcd = shown;
        return;
    }
    g_editor.request.recordId = f.rcd;
    TableDescr* rubFin = &ob::g_rubFinTable;
    // The index is switched only for this read by the key just assigned, and the former one is
    // restored so that the table keeps its order for other code.
    rt::s_TmpSetIndexPrm(rubFin, 1, __FILE_NAME__, __LINE__);
    rt::XFastGetKey(rubFin, __FILE_NAME__, __LINE__);
    rt::s_PrevSetIndexPrm(rubFin, __FILE_NAME__, __LINE__);
}

int Delete() {
    if (ScriptRefuses(obligations::kStageDelete)) return 0;
    f_RubFinDelDoc_(g_editor.request.recordId, 0);
    return 1;
}

}  // namespace

void PositionCommitment(int32_t commitment) {
    TableDescr* rubRec = &ob::g_rubRecTable;
    // The current row is reloaded so that the comparison is not made with a stale buffer. The
    // parameter is a copy, so PrepareNextRfoDocument can pass g_rubRec.rcd itself although the
    // reload may overwrite it.
    if (rt::XHasRecord(rubRec) != 0) rt::XLoadCurrent(rubRec);
    if (ob::g_rubRec.rcd == commitment && rt::XHasRecord(rubRec) != 0) return;
    rt::XSelectIndex(rubRec, 2);
    ob::g_rubRec.rcd = commitment;
    rt::XGetKey(rubRec, __FILE_NAME__, __LINE__);
}

int RfoDocCallback(int phase, uint32_t) {
    switch (phase) {
        case quentar::kPhaseLocate:
            return ob::g_rubFin.rcd == g_editor.request.recordId ? 1 : 0;
        case quentar::kPhaseLoad:
            return Load();
        case quentar::kPhaseSave:
            return SaveRfoDocument();
        case quentar::kPhaseDelete:
            return Delete();
        case quentar::kPhaseCopy:
            // Unlike a run opened as a copy, this phase leaves request.mode and the record's key
            // as they are and only marks the source.
            StartCopy();
            return 1;
        case quentar::kPhaseAfterSave:
            return PrepareNextRfoDocument();
        case quentar::kPhaseValidate:
            return CheckRfoDocument();
        case quentar::kPhaseFollow:
            FollowCaller();
            return 1;
        default:
            // A phase without work here gets the same answer as success, so it does not hold up
            // the service.
            return 1;
    }
}

}  // namespace velta::brasko
