// One register row by its id, read without moving the table: the caller's index, range and
// position come back when the lookup ends.
#pragma once

#include <cstdint>
#include <optional>

#include "table_walk.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::keltrin {

// A copy of the row whose key field (of the record buffer) holds the id, on the index of that key;
// nothing when there is none.
template <class Record>
std::optional<Record> StoredRow(TableDescr& table, uint32_t index, Record& buffer, int32_t Record::*key, int32_t id) {
    rt::ScopeState keep(&table);
    SelectUnrestricted(&table, index);
    buffer.*key = id;
    if (rt::XGetKey(&table, __FILE_NAME__, __LINE__) == 0) return std::nullopt;
    return buffer;
}

}  // namespace velta::keltrin
