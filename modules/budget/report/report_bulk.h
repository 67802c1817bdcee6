// A run of writes into a base: the table's bulk flag around it and one transaction, committed by
// Commit; any other end rolls the writes back.
#pragma once

#include <cstdint>

#include "velta/tables.h"

namespace velta::budget {

class BulkWrite {
public:
    // The table's flag word: bulk on, then bulk off.
    static constexpr uint32_t kBulkBegin = 64;
    static constexpr uint32_t kBulkEnd = 128;

    explicit BulkWrite(TableDescr* base) : base_(base), transaction_(base) {
        rt::IMeroBase_SetFlags(base_, kBulkBegin);
    }
    ~BulkWrite() { rt::IMeroBase_SetFlags(base_, kBulkEnd); }
    BulkWrite(const BulkWrite&) = delete;
    BulkWrite& operator=(const BulkWrite&) = delete;

    bool Open() const { return transaction_.IsOpen(); }
    bool Commit() { return transaction_.Commit() != 0; }

private:
    TableDescr* base_;
    rt::TableTransaction transaction_;
};

}  // namespace velta::budget
