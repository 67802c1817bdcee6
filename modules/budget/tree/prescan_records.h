// The records of a batch packed into words, each with only the levels it uses: a record carries up to
// kPrescanLevels ids and keys, but a tree seldom has more than a few levels, and the full form would
// make every hand-over move several times the memory it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "prescan_data.h"

namespace velta::budget {

using PackedRecords = std::vector<uint32_t>;

// Appends the item's words: its first `item.levels` ids, and keys unless it is forbidden.
void PackRecord(const CPrescanItem& item, PackedRecords& records);
// Reads the record at `at` into `item` (past its levels the arrays keep what they held) and answers
// where the next record starts.
std::size_t UnpackRecord(const PackedRecords& records, std::size_t at, CPrescanItem& item);

}  // namespace velta::budget
