// A table scan's statement, kept stepping from one move to the next while a module's call runs.
// While it holds a statement it is registered with its connection, which resets it before any
// write or transaction statement; the table service resets every scan when control returns to
// the host. A reset ends the statement's read snapshot, and the next move seeks again.
#pragma once

#include <optional>

#include "storage/statement.h"

namespace velta::storage {

class Connection;

class OpenScan {
public:
    explicit OpenScan(Connection& connection) : connection_(connection) {}
    ~OpenScan() { Reset(); }
    OpenScan(const OpenScan&) = delete;
    OpenScan& operator=(const OpenScan&) = delete;

    // Keeps `statement` (bound, not yet stepped) for the moves that follow.
    Statement& Start(Statement statement);
    // The statement being stepped, or null.
    Statement* Current() { return statement_ ? &*statement_ : nullptr; }
    bool Holds() const { return statement_.has_value(); }
    // Ends the statement; nothing when none is held.
    void Reset();

private:
    Connection& connection_;
    std::optional<Statement> statement_;
};

}  // namespace velta::storage
