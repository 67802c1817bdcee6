/*
 * Runs posting transactions in memory and answers what state a document is in. StartEntTrans gives
 * a handle, the tail calls queue state changes under it, and CommitEntTrans copies them to the
 * shared map of document states; queries read that map, so queued changes stay unseen until the
 * commit. A finished transaction keeps its entry until ReleaseEntTrans erases it. SQL statements
 * read the same states through a function registered for the life of the service.
 */
#include "postings.h"

#include "core/host.h"
#include "core/linker.h"
#include "sql/sqlite_functions.h"

namespace velta::host {

namespace {

namespace p = decl::peldor;

Postings& Current() { return Host::Current()->postings(); }

// What the server function of the statements answers: the state this service keeps.
int StatementDocState(int documentCode, long long record) {
    return Current().DocState(static_cast<uint16_t>(documentCode), static_cast<uint32_t>(record));
}

}  // namespace

Postings::Postings(Host& host) : host_(host) {
    ProcedureTable& peldor = host.linker().HostModule("PELDOR");
    peldor.Add<p::f_StartEntTrans_, &Postings::StartEntTrans>();
    peldor.Add<p::f_CommitEntTrans_, &Postings::CommitEntTrans>();
    peldor.Add<p::f_RollbackEntTrans_, &Postings::RollbackEntTrans>();
    peldor.Add<p::f_ReleaseEntTrans_, &Postings::ReleaseEntTrans>();
    peldor.Add<p::f_Entry_LoadDocTail_, &Postings::LoadDocTail>();
    peldor.Add<p::f_Entry_UnloadDocTail_, &Postings::UnloadDocTail>();
    peldor.Add<p::f_Entry_ShowTransHint_, &Postings::ShowTransHint>();
    peldor.Add<p::f_Entry_DocState_, &Postings::EntryDocState>();
    peldor.Add<p::f_Entry_GetDocStt_, &Postings::EntryGetDocStt>();
    peldor.Add<p::f_Entry_Load_, &Postings::EntryLoad>();
    peldor.Add<p::f_Entry_ClearPrwFull_, &Postings::ClearPrwFull>();
    peldor.Add<p::f_Entry_DelAllTO_, &Postings::DelAllTO>();
    peldor.Add<p::f_Entry_ChangeDoc_, &Postings::ChangeDoc>();
    peldor.Add<p::f_Entry_SaveParm_, &Postings::SaveParm>();
    peldor.Add<p::f_Entry_EditOpr_, &Postings::EditOpr>();
    sql::SetDocumentStateReader(StatementDocState);
}

// The reader goes through the host's postings, so statements must stop calling it once they are
// gone.
Postings::~Postings() { sql::SetDocumentStateReader(nullptr); }

// Null for an unknown handle and for a transaction already committed or rolled back, so callers
// treat both alike.
Postings::Transaction* Postings::Open(uint32_t handle) {
    auto it = transactions_.find(handle);
    return it != transactions_.end() && it->second.open ? &it->second : nullptr;
}

// A document no commit has touched has state 0, the same as one unloaded.
int Postings::DocState(uint16_t kind, uint32_t record) const {
    auto it = docStates_.find({kind, record});
    return it == docStates_.end() ? 0 : it->second;
}

uint32_t Postings::StartEntTrans(MeroFD* book) {
    // 0 means no transaction; handles count up from 1, so it can't be mistaken for one.
    if (book == nullptr || book->type != kTypeSum) return 0;
    Postings& self = Current();
    const uint32_t handle = self.nextHandle_++;
    self.transactions_[handle] = Transaction{};
    return handle;
}

uint8_t Postings::CommitEntTrans(uint32_t handle) {
    Postings& self = Current();
    Transaction* transaction = self.Open(handle);
    if (transaction == nullptr) return 0;
    // A failed commit leaves the transaction open with its changes, to be tried again or rolled
    // back. After FailCommits(1) the first commit returns 0 and a second one on the same handle
    // goes through.
    if (self.failingCommits_ > 0) {
        --self.failingCommits_;
        self.host_.transcript().Note("posting transaction " + std::to_string(handle) + ": commit failed");
        return 0;
    }
    // Applied in the order they were queued, so the last change to a document wins: a load
    // followed by an unload ends at 0.
    for (const auto& [document, state] : transaction->changes) self.docStates_[document] = state;
    transaction->open = false;
    return 1;
}

uint8_t Postings::RollbackEntTrans(uint32_t handle) {
    Transaction* transaction = Current().Open(handle);
    if (transaction == nullptr) return 0;
    transaction->changes.clear();
    transaction->open = false;
    return 1;
}

// A transaction released while open loses its changes, as a rollback would.
int Postings::ReleaseEntTrans(uint32_t handle) {
    Postings& self = Current();
    auto it = self.transactions_.find(handle);
    if (it == self.transactions_.end()) return 0;
    if (it->second.open)
        self.host_.transcript().Note("posting transaction " + std::to_string(handle) + " released open");
    self.transactions_.erase(it);
    return 1;
}

int Postings::Change(uint32_t handle, const CEntDocTail& tail, int state) {
    Transaction* transaction = Open(handle);
    if (transaction == nullptr) return 0;
    // Only queued here; a document's state isn't checked, and the same document may be queued more
    // than once.
    transaction->changes.push_back({{tail.kind, tail.record}, state});
    return 1;
}

constexpr int kPostedInFull = 2;

int Postings::LoadDocTail(uint32_t handle, CEntDocTail tail, UndoList*) {
    return Current().Change(handle, tail, kPostedInFull);
}
int Postings::UnloadDocTail(uint32_t handle, CEntDocTail tail, UndoList*) { return Current().Change(handle, tail, 0); }

int Postings::ShowTransHint(uint32_t handle) {
    Current().host_.transcript().Note("posting transaction " + std::to_string(handle) + " done");
    return 1;
}

// Folds the state to yes or no: a document at 2 gives 1 here, while EntryGetDocStt returns the 2
// itself.
int Postings::EntryDocState(uint16_t kind, uint32_t record) { return Current().DocState(kind, record) != 0 ? 1 : 0; }
int Postings::EntryGetDocStt(int16_t docCode, int32_t record, int) {
    return Current().DocState(static_cast<uint16_t>(docCode), static_cast<uint32_t>(record));
}

// The editor's document is the one the form works on: loading and dropping its postings are
// recorded in the call log only.
int Postings::EntryLoad(int16_t, int32_t, int, int) { return 1; }
int Postings::ClearPrwFull(int, int16_t, int, int, int, int) { return 1; }
int Postings::DelAllTO() { return 1; }
int Postings::ChangeDoc(int) { return 1; }

int Postings::SaveParm(const PostingParams* params) {
    if (params == nullptr) return 0;
    // The copied struct still points to the caller's text and field, so the registration number
    // and the sum's name and value are copied out as well. Without a sum field or its storage they
    // stay empty and 0.
    SavedParams saved{*params, params->regNum != nullptr ? params->regNum : "", "", 0};
    if (params->sum != nullptr && params->sum->storage != nullptr) {
        saved.sumField = params->sum->name != nullptr ? params->sum->name : "";
        saved.sum = *static_cast<const int64_t*>(params->sum->storage);
    }
    Current().savedParams_ = std::move(saved);
    return 1;
}

int Postings::EditOpr(uint32_t, int16_t, char*, uint16_t, uint8_t, uint8_t, int, MeroFD*, int, int, int32_t*, int,
                      int32_t, int) {
    // Answers are taken in the order they were queued, one per call, whatever the arguments; with
    // none left the call returns 0.
    std::deque<int>& answers = Current().editorAnswers_;
    if (answers.empty()) return 0;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace velta::host
