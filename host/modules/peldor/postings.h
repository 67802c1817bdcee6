// PELDOR's posting transactions and the posting state of each document (and of each row of a
// document posted row by row), kept in `Srd` (document_states.h). A posting transaction is a write
// transaction of the firm's connection (a savepoint inside the caller's): each document loaded into
// it is written in a savepoint of its own (posted in full, state 2), so a document whose write
// fails is left out whole and answered 0, and the rest reach the ledger when it commits; a
// rollback, or a release of a transaction left open, discards them. Tests can make the next
// commits fail; a failed commit stays open, so the caller may commit it again. The typical-operation editor answers
// what a test scripted (0 when nothing is), and the posting parameters a document saved are kept for tests to read. The
// generation, the document exchange and the postings pane have files of their own.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange.h"
#include "generation.h"
#include "posting_pane.h"
#include "velta/abi/procs/peldor.h"

namespace velta {

// How the call log shows a document tail.
inline std::string CallArg(const CEntDocTail& tail) {
    return "tail " + std::to_string(tail.kind) + "/" + std::to_string(tail.record);
}
// The call log shows each undo record by its caption.
inline std::string CallArg(UndoList* list) {
    if (list == nullptr) return "null";
    std::string out = "undo[";
    for (uint32_t i = 0; i < list->count; ++i)
        out += (i == 0 ? "" : ", ") + std::string(list->records[i] != nullptr ? list->records[i]->Caption() : "null");
    return out + "]";
}

}  // namespace velta

namespace velta::host {

class Host;

class Postings {
public:
    // How PELDOR tells its user of a failed write: the title and the text in the user's language,
    // then the detail as it is. The composition root hands in MALTORN's boxes, a layer above.
    using Teller = std::function<void(const std::string& title, const std::string& text, const std::string& detail)>;

    Postings(Host& host, Teller tell);
    ~Postings();
    Postings(const Postings&) = delete;
    Postings& operator=(const Postings&) = delete;

    void Tell(const std::string& title, const std::string& text, const std::string& detail) const {
        if (tell_) tell_(title, text, detail);
    }
    Generation& generation() { return generation_; }
    DocumentExchange& exchange() { return exchange_; }
    PostingPane& pane() { return pane_; }

    // The next `count` commits fail.
    void FailCommits(int count) { failingCommits_ = count; }
    // 0 also when the state cannot be read (noted).
    int DocState(uint16_t kind, uint32_t record, int32_t row = 0);
    // The posting state of a document posted by another module: a payment document keeps its state
    // under its document code + 800. False when it could not be written (told).
    bool SetDocState(uint16_t kind, uint32_t record, int state, int32_t row = 0);
    // One run of the typical-operation editor: its answer and, when it changes the operation,
    // the new one, under which it calls the generator it was handed.
    struct EditorRun {
        int answer;
        std::optional<int32_t> operation;
    };
    // The answers of the next calls of the typical-operation editor, in order.
    void ScriptEditor(std::deque<int> answers);
    void ScriptEditorRun(EditorRun run) { editorRuns_.push_back(run); }
    // The mode and operation kind the editor was last opened with.
    struct EditorCall {
        uint32_t mode;
        int operationKind;
    };
    const std::optional<EditorCall>& lastEditorCall() const { return lastEditorCall_; }
    // The last posting parameters saved, with the values the record refers to copied; the kept
    // record's addresses are null, since the caller's are valid during the call only.
    struct SavedParams {
        PostingParams record;
        std::string regNum;
        std::string sumField;
        int64_t sum;
        std::string rate;
        std::string note;
    };
    const std::optional<SavedParams>& savedParams() const { return savedParams_; }

    static uint32_t StartEntTrans(MeroFD* book);
    static uint8_t CommitEntTrans(uint32_t handle);
    static uint8_t RollbackEntTrans(uint32_t handle);
    static int ReleaseEntTrans(uint32_t handle);
    static int LoadDocTail(uint32_t handle, CEntDocTail tail, UndoList* undo);
    static int UnloadDocTail(uint32_t handle, CEntDocTail tail, UndoList* undo);
    static int ShowTransHint(uint32_t handle);
    static int EntryDocState(uint16_t kind, uint32_t record);
    static int EntryGetDocStt(int16_t docCode, int32_t record, int32_t row);
    static int EntryGetDocSttEx(int16_t docCode, int32_t record, int, int operationKind, int32_t row);
    static int EntryLoad(int16_t docCode, int32_t record, int, int32_t row);
    static int LoadMode(int16_t docCode, int32_t record, int32_t operation, int, int, int);
    static int DelAllTO();
    static int ChangeDoc(int open);
    static int SaveParm(const PostingParams* params);
    static int EditOpr(uint32_t flags, int16_t docCode, char* regNum, uint16_t date, uint8_t nationalCurrency,
                       uint8_t quotationKind, MeroFD* rate, MeroFD* sum, const char* note, int operationKind,
                       int32_t* operation, PostingGenerator generator, int32_t record, int32_t row);

private:
    struct Transaction {
        bool open = true;
        size_t depth = 0;  // the connection's transaction depth below this one
    };

    Transaction* Open(uint32_t handle);
    // The transaction is the innermost of the connection, so its commit or rollback ends it and
    // nothing begun inside it; false (noted) otherwise.
    bool Innermost(uint32_t handle, const Transaction& transaction);
    int Change(uint32_t handle, const CEntDocTail& tail, int state);

    Host& host_;
    Teller tell_;
    std::map<uint32_t, Transaction> transactions_;
    uint32_t nextHandle_ = 1;
    int failingCommits_ = 0;
    std::deque<EditorRun> editorRuns_;
    std::optional<SavedParams> savedParams_;
    std::optional<EditorCall> lastEditorCall_;
    Generation generation_;
    DocumentExchange exchange_;
    PostingPane pane_;
};

}  // namespace velta::host
