// PELDOR's posting transactions and the posting state of each document. A document's postings
// load into a transaction and reach the ledger when it commits; a rollback, or a release of a
// transaction left open, discards them. Tests can make the next commits fail.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "velta/abi/procs/peldor.h"

namespace velta {

// How the call log shows a document tail.
inline std::string CallArg(const CEntDocTail& tail) {
    return "tail " + std::to_string(tail.kind) + "/" + std::to_string(tail.record);
}

}  // namespace velta

namespace velta::host {

class Host;

class Postings {
public:
    explicit Postings(Host& host);

    // The next `count` commits fail.
    void FailCommits(int count) { failingCommits_ = count; }
    int DocState(uint16_t kind, uint32_t record) const;

    static uint32_t StartEntTrans(MeroFD* book);
    static uint8_t CommitEntTrans(uint32_t handle);
    static uint8_t RollbackEntTrans(uint32_t handle);
    static int ReleaseEntTrans(uint32_t handle);
    static int LoadDocTail(uint32_t handle, CEntDocTail tail);
    static int UnloadDocTail(uint32_t handle, CEntDocTail tail);
    static int ShowTransHint(uint32_t handle);
    static int EntryDocState(uint16_t kind, uint32_t record);
    static int EntryGetDocStt(int16_t docCode, int32_t record, int reserved);

private:
    using DocKey = std::pair<uint16_t, uint32_t>;
    struct Transaction {
        bool open = true;
        std::vector<std::pair<DocKey, int>> changes;  // document and its posting state after commit
    };

    Transaction* Open(uint32_t handle);
    int Change(uint32_t handle, const CEntDocTail& tail, int state);

    Host& host_;
    std::map<uint32_t, Transaction> transactions_;
    std::map<DocKey, int> docStates_;
    uint32_t nextHandle_ = 1;
    int failingCommits_ = 0;
};

}  // namespace velta::host
