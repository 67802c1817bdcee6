// New record numbers of a table.
#pragma once

#include <cstdint>
#include <optional>

#include "storage/table.h"

namespace velta::storage {

// The next number for a new record of the table. A counter row per table lives beside the table
// in the same database, so the number is drawn in the caller's transaction and is never handed
// out twice, also after the record holding the highest number is deleted (a max()+1 would hand it
// out again). A new counter starts above the highest bookmark and, when the table has a
// record-number field (below), above the highest value of that field. Inside a write transaction
// the connection began, numbers come from blocks reserved in the counter (record_number_blocks.h).
int64_t NextRecordNumber(Table& table);

// The record-number field: the one integer key field of the lowest-numbered unique index that has
// one (RubFin_Rcd of index 1, RubRec_Rcd of index 2), if any.
std::optional<size_t> RecordNumberColumn(const TableSchema& schema);

// The bookmark of the record whose record-number field holds `number`, restrictions aside.
std::optional<int64_t> BookmarkOfRecordNumber(Table& table, int64_t number);

}  // namespace velta::storage
