// Posting transactions of the ledger-posting module: the scope guard that starts or adopts one
// and commits, rolls back and releases it, and the document tail that accompanies a document's
// postings.
#pragma once

#include <cstdint>
#include <string>

namespace velta {

// The tail record of a document, copied by value into the posting module's calls.
struct CEntDocTail {
    CEntDocTail(uint32_t record, uint16_t kind) : record(record), kind(kind) {}

    uint32_t reserved1 = 0;
    std::string first;
    std::string second;
    uint16_t reserved2 = 0;
    uint32_t record;
    uint16_t kind;  // 311 a financial obligation
    uint32_t reserved3 = 0;
    uint8_t flag = 0;
};

// Commits on destruction what the owner left open; when an exception unwinds through the guard
// it rolls back instead, so a failed posting run never commits half its work.
class CEntTrans {
public:
    enum State : uint32_t { kOpen = 0, kCommitted = 1, kRolledBack = 2 };

    // Adopts the handle, or starts a transaction when it is 0 (the handle stays 0 when none starts).
    explicit CEntTrans(uint32_t handle = 0);
    ~CEntTrans();
    CEntTrans(const CEntTrans&) = delete;
    CEntTrans& operator=(const CEntTrans&) = delete;

    // False without a handle or once committed; a failed commit leaves the guard open.
    bool Commit();
    bool Rollback();
    uint32_t Handle() const { return handle_; }
    State state() const { return state_; }

private:
    State state_ = kOpen;
    uint32_t handle_;
    int uncaught_;  // exceptions in flight at construction
};

}  // namespace velta
