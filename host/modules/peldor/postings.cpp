/*
 * Keeps posting transactions on the firm's database connection and reads and writes the posting
 * state of documents through it. The registered procedures are static and find the one service
 * through the current host. StartEntTrans opens a transaction and returns a handle; documents are
 * loaded or unloaded under that handle, a commit or rollback closes it, and ReleaseEntTrans
 * forgets it. Document writes go through LedgerWrite on the same connection, so they nest inside
 * the open transaction. The editor and the saved parameters work apart from the transactions, on
 * scripted runs and copied values.
 */
#include "postings.h"

#include <exception>

#include "core/host.h"
#include "core/linker.h"
#include "peldor/document_states.h"
#include "peldor/ledger_rows.h"
#include "peldor/ledger_write.h"
#include "sql/sqlite_functions.h"
#include "values/field_text.h"

namespace velta::host {

namespace {

namespace peldor = decl::peldor;

Postings& Current() { return Host::Current()->postings(); }

constexpr int kPostedInFull = 2;

// LedgerWrite takes its connection from the same accessor, which is what makes the transaction
// depths compared below agree with the savepoints it opens.
storage::Connection& Database() { return Host::Current()->tables().Catalogue().WorkConnection(); }

// What the server function of the statements answers: the state this service keeps.
int StatementDocState(int documentCode, long long record) {
    return Current().DocState(static_cast<uint16_t>(documentCode), static_cast<uint32_t>(record));
}

}  // namespace

Postings::Postings(Host& host, Teller tell)
    : host_(host), tell_(std::move(tell)), generation_(host), exchange_(host), pane_(host) {
    // The variable hides the namespace alias of the same name, yet peldor:: still finds the alias,
    // because lookup before :: ignores variables.
    ProcedureTable& peldor = host.linker().HostModule("PELDOR");
    peldor.Add<peldor::f_StartEntTrans_, &Postings::StartEntTrans>();
    peldor.Add<peldor::f_CommitEntTrans_, &Postings::CommitEntTrans>();
    peldor.Add<peldor::f_RollbackEntTrans_, &Postings::RollbackEntTrans>();
    peldor.Add<peldor::f_ReleaseEntTrans_, &Postings::ReleaseEntTrans>();
    peldor.Add<peldor::f_Entry_LoadDocTail_, &Postings::LoadDocTail>();
    peldor.Add<peldor::f_Entry_UnloadDocTail_, &Postings::UnloadDocTail>();
    peldor.Add<peldor::f_Entry_ShowTransHint_, &Postings::ShowTransHint>();
    peldor.Add<peldor::f_Entry_DocState_, &Postings::EntryDocState>();
    peldor.Add<peldor::f_Entry_GetDocStt_, &Postings::EntryGetDocStt>();
    peldor.Add<peldor::f_Entry_GetDocSttEx_, &Postings::EntryGetDocSttEx>();
    peldor.Add<peldor::f_Entry_Load_, &Postings::EntryLoad>();
    peldor.Add<peldor::f_Entry_LoadMode_, &Postings::LoadMode>();
    peldor.Add<peldor::f_Entry_DelAllTO_, &Postings::DelAllTO>();
    peldor.Add<peldor::f_Entry_ChangeDoc_, &Postings::ChangeDoc>();
    peldor.Add<peldor::f_Entry_SaveParm_, &Postings::SaveParm>();
    peldor.Add<peldor::f_Entry_EditOpr_, &Postings::EditOpr>();
    sql::SetDocumentStateReader(StatementDocState);
}

// The reader calls into this object through the current host, so it is withdrawn before the object
// goes; a statement evaluated later would otherwise reach a destroyed service.
Postings::~Postings() { sql::SetDocumentStateReader(nullptr); }

// A handle that is unknown and one already committed or rolled back both give null, so callers
// refuse them alike.
Postings::Transaction* Postings::Open(uint32_t handle) {
    auto it = transactions_.find(handle);
    return it != transactions_.end() && it->second.open ? &it->second : nullptr;
}

int Postings::DocState(uint16_t kind, uint32_t record, int32_t row) {
    try {
        return ReadDocumentState(Database(), {kind, record, row});
    } catch (const std::exception& error) {
        host_.transcript().Note(std::string("PELDOR: posting state not read: ") + error.what());
        return 0;
    }
}

bool Postings::SetDocState(uint16_t kind, uint32_t record, int state, int32_t row) {
    const PostedDocument document{kind, record, row};
    return LedgerWrite(host_, "Состояние документа не записано", DocumentName(document),
                       [&](storage::Connection& db) { WriteDocumentState(db, document, state); });
}

// Replaces whatever runs are still queued, while ScriptEditorRun appends. Runs queued here carry
// no operation, so EditOpr returns their answer without calling a generator.
void Postings::ScriptEditor(std::deque<int> answers) {
    editorRuns_.clear();
    for (int answer : answers) editorRuns_.push_back({answer, std::nullopt});
}

uint32_t Postings::StartEntTrans(MeroFD* book) {
    if (book == nullptr || book->type != kTypeSum) return 0;
    Postings& self = Current();
    Transaction transaction;
    try {
        storage::Connection& db = Database();
        // Read before Begin, so it is the depth to which ending this transaction must return.
        // Inside one transaction of the caller it is 1, and the new level is 2.
        transaction.depth = db.TransactionDepth();
        db.Begin();
    } catch (const std::exception& error) {
        TellLedgerFailure(self.host_, "Транзакция проводок не начата", std::string(": ") + error.what());
        return 0;
    }
    // Reached only once Begin has succeeded, so a failed start leaves no entry behind. Handles
    // count from 1, which keeps 0 free as the failure answer.
    const uint32_t handle = self.nextHandle_++;
    self.transactions_[handle] = transaction;
    return handle;
}

bool Postings::Innermost(uint32_t handle, const Transaction& transaction) {
    // Commit and rollback act on the connection's innermost level, so the handle must own it. A
    // transaction started at depth 1 owns level 2; if something begun later holds level 3, ending
    // this one is refused until that has ended.
    if (Database().TransactionDepth() == transaction.depth + 1) return true;
    host_.transcript().Note("posting transaction " + std::to_string(handle) +
                            ": a transaction begun inside it is still open");
    return false;
}

// A commit the engine refuses stays open for another try, unless the engine rolled it back itself.
uint8_t Postings::CommitEntTrans(uint32_t handle) {
    Postings& self = Current();
    Transaction* transaction = self.Open(handle);
    if (transaction == nullptr || !self.Innermost(handle, *transaction)) return 0;
    // A scripted failure returns before the database is touched, so the transaction stays open for
    // a retry. After FailCommits(2) two attempts fail and the third goes through to the engine; an
    // attempt on a closed handle does not use up the count, since it is refused above.
    if (self.failingCommits_ > 0) {
        --self.failingCommits_;
        self.host_.transcript().Note("posting transaction " + std::to_string(handle) + ": commit failed");
        return 0;
    }
    storage::Connection& db = Database();
    try {
        db.Commit();
    } catch (const std::exception& error) {
        // The depth shows whether the level survived the exception. For a transaction started at
        // depth 1, a depth of 2 means it is still there and can be committed again, while 1 means
        // it is gone and the handle must be closed.
        if (db.TransactionDepth() <= transaction->depth) transaction->open = false;
        TellLedgerFailure(self.host_, "Проводки не сохранены",
                          "(" + std::to_string(handle) + "): " + std::string(error.what()));
        return 0;
    }
    transaction->open = false;
    return 1;
}

uint8_t Postings::RollbackEntTrans(uint32_t handle) {
    Postings& self = Current();
    Transaction* transaction = self.Open(handle);
    if (transaction == nullptr || !self.Innermost(handle, *transaction)) return 0;
    // Closed before the attempt, unlike in a commit: a rollback that throws is not offered for a
    // retry, and a later release will not run it again.
    transaction->open = false;
    try {
        Database().Rollback();
    } catch (const std::exception& error) {
        self.host_.transcript().Note("posting transaction " + std::to_string(handle) + ": " + error.what());
        return 0;
    }
    return 1;
}

// A transaction released while open loses its changes, as a rollback would.
int Postings::ReleaseEntTrans(uint32_t handle) {
    Postings& self = Current();
    auto it = self.transactions_.find(handle);
    if (it == self.transactions_.end()) return 0;
    if (it->second.open) {
        self.host_.transcript().Note("posting transaction " + std::to_string(handle) + " released open");
        // The rollback marks the entry closed but does not erase it, so the iterator is still
        // valid for the erase below.
        RollbackEntTrans(handle);
    }
    self.transactions_.erase(it);
    return 1;
}

// Shared by loading (state 2) and unloading (state 0); the state also picks the failure text. The
// handle only has to be open. The write itself takes the next level: with the posting transaction
// at level 2, LedgerWrite begins level 3 and ends back at 2, or rolls 3 back and leaves the
// documents written earlier in place.
int Postings::Change(uint32_t handle, const CEntDocTail& tail, int state) {
    if (Open(handle) == nullptr) return 0;
    // Row 0 addresses the document as a whole, and it is also the default row of DocState, so
    // EntryDocState reads back what is written here.
    const PostedDocument document{tail.kind, tail.record, 0};
    const bool written =
        LedgerWrite(host_, state != 0 ? "Документ не проведен" : "Проводки документа не отозваны",
                    DocumentName(document), [&](storage::Connection& db) { WriteDocumentState(db, document, state); });
    return written ? 1 : 0;
}

int Postings::LoadDocTail(uint32_t handle, CEntDocTail tail, UndoList*) {
    return Current().Change(handle, tail, kPostedInFull);
}
int Postings::UnloadDocTail(uint32_t handle, CEntDocTail tail, UndoList*) { return Current().Change(handle, tail, 0); }

int Postings::ShowTransHint(uint32_t handle) {
    Current().host_.transcript().Note("posting transaction " + std::to_string(handle) + " done");
    return 1;
}

// Reduces the state to yes or no, while EntryGetDocStt returns it as stored: a document posted in
// full answers 1 here and 2 there.
int Postings::EntryDocState(uint16_t kind, uint32_t record) { return Current().DocState(kind, record) != 0 ? 1 : 0; }
int Postings::EntryGetDocStt(int16_t docCode, int32_t record, int32_t row) {
    return Current().DocState(static_cast<uint16_t>(docCode), static_cast<uint32_t>(record), row);
}
// The ledger keeps no state per operation kind: a posted document is posted for each.
int Postings::EntryGetDocSttEx(int16_t docCode, int32_t record, int, int, int32_t row) {
    return EntryGetDocStt(docCode, record, row);
}

// The editor's document is the one the form works on: its ledger postings are loaded as the
// generated ones; a load for a regeneration and dropping the prepared ones are recorded in the
// call log only.
int Postings::EntryLoad(int16_t docCode, int32_t record, int, int32_t row) {
    const PostedDocument document{static_cast<uint16_t>(docCode), record, row};
    // A document without ledger postings also answers 1, since LoadGenerated then returns without
    // writing. 0 means that something threw, and the rollback restores the Prw rows that were
    // cleared.
    const bool written = LedgerWrite(Current().host_, "Проводки документа не загружены", DocumentName(document),
                                     [&](storage::Connection& db) { ledger_rows::LoadGenerated(db, document); });
    return written ? 1 : 0;
}
int Postings::LoadMode(int16_t, int32_t, int32_t, int, int, int) { return 1; }
int Postings::DelAllTO() { return 1; }
int Postings::ChangeDoc(int) { return 1; }

int Postings::SaveParm(const PostingParams* params) {
    if (params == nullptr) return 0;
    // The initialisers follow the member order of SavedParams: record, regNum, sumField, sum,
    // rate, note. The empty name and the 0 stand for the sum field until the check below accepts
    // it.
    SavedParams saved{*params,
                      params->regNum != nullptr ? params->regNum : "",
                      "",
                      0,
                      values::FieldText(params->rate),
                      params->note != nullptr ? params->note : ""};
    // The storage is read as a 64-bit integer, which holds only for a field of the sum type; with
    // another type the name stays empty and the sum 0.
    if (params->sum != nullptr && params->sum->storage != nullptr && params->sum->type == kTypeSum) {
        saved.sumField = params->sum->name != nullptr ? params->sum->name : "";
        saved.sum = *static_cast<const int64_t*>(params->sum->storage);
    }
    saved.record.regNum = nullptr;
    saved.record.sum = nullptr;
    saved.record.rate = nullptr;
    saved.record.note = nullptr;
    Current().savedParams_ = std::move(saved);
    return 1;
}

// A run that changes the operation regenerates under it; a regeneration that fails (no
// generator, a refusal or a throw) keeps nothing and leaves the operation as it was.
int Postings::EditOpr(uint32_t mode, int16_t, char*, uint16_t, uint8_t, uint8_t, MeroFD*, MeroFD*, const char*,
                      int operationKind, int32_t* operation, PostingGenerator generator, int32_t, int32_t) {
    Postings& self = Current();
    // Recorded before the script is consulted, so a call that finds no run still shows up in
    // lastEditorCall.
    self.lastEditorCall_ = EditorCall{mode, operationKind};
    if (self.editorRuns_.empty()) return 0;
    // Copied, because pop_front destroys the queued element. The run is used up even when the
    // checks below answer 0.
    const EditorRun run = self.editorRuns_.front();
    self.editorRuns_.pop_front();
    if (!run.operation.has_value()) return run.answer;
    if (operation == nullptr || generator == nullptr) return 0;
    // The generator runs with the new operation already in the caller's variable, so the old one
    // is kept for a refusal. With 7 in the variable and a run of answer 1 and operation 12, the
    // generator gets 12; a nonzero result answers 1 and keeps 12, a zero result puts 7 back and
    // answers 0.
    const int32_t before = *operation;
    *operation = *run.operation;
    int generated = 0;
    try {
        generated = generator(*run.operation);
    } catch (const std::exception& e) {
        self.host_.transcript().Note(std::string("posting generator failed: ") + e.what());
    } catch (...) {
        // Takes throws that do not derive from std::exception, so none of them passes into the
        // caller; generated is still 0, which leads to the restoring path.
        self.host_.transcript().Note("posting generator failed");
    }
    if (generated != 0) return run.answer;
    *operation = before;
    return 0;
}

}  // namespace velta::host
