/*
 * Holds at most one statement and keeps its registration in step: Start drops the former statement
 * before it registers the new one.
 */
#include "storage/open_scan.h"

#include "storage/connection.h"

namespace velta::storage {

Statement& OpenScan::Start(Statement statement) {
    Reset();
    statement_.emplace(std::move(statement));
    connection_.Register(*this);
    return *statement_;
}

void OpenScan::Reset() {
    if (!statement_) return;
    connection_.Unregister(*this);
    statement_.reset();
}

}  // namespace velta::storage
