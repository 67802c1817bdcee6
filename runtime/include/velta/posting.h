// The posting transaction guard of the run time.
#pragma once

#include <cstdint>

#include "velta/abi/posting.h"

namespace velta {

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
