/*
 * Writes and reads the word layout of a record: head, ids, then either a prefix key or the
 * ancestry keys with column, kind and amount. Nothing marks a record's end, so both functions must
 * change together and reading has to start at a head word.
 */
#include "prescan_records.h"

#include <algorithm>

namespace velta::budget {

namespace {

// The first word: the flag of a forbidden record and the level count.
constexpr uint32_t kForbiddenFlag = 0x8000'0000U;

}  // namespace

// With two levels a sum takes 1 + 2 + 2 + 4 = 9 words, a forbidden record 1 + 2 + 1 = 4.
void PackRecord(const CPrescanItem& item, PackedRecords& records) {
    records.push_back(item.levels | (item.forbidden ? kForbiddenFlag : 0U));
    records.insert(records.end(), item.ids.begin(), item.ids.begin() + item.levels);
    if (item.forbidden) {
        records.push_back(item.prefixKey);
        return;
    }
    records.insert(records.end(), item.keys.begin(), item.keys.begin() + item.levels);
    const auto amount = static_cast<uint64_t>(item.amount);
    records.insert(records.end(), {item.column, static_cast<uint32_t>(item.kind), static_cast<uint32_t>(amount),
                                   static_cast<uint32_t>(amount >> 32U)});
}

std::size_t UnpackRecord(const PackedRecords& records, std::size_t at, CPrescanItem& item) {
    const uint32_t head = records[at++];
    item.forbidden = (head & kForbiddenFlag) != 0;
    item.levels = head & ~kForbiddenFlag;
    std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(at), item.levels, item.ids.begin());
    at += item.levels;
    if (item.forbidden) {
        item.prefixKey = records[at++];
        return at;
    }
    std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(at), item.levels, item.keys.begin());
    at += item.levels;
    item.column = records[at];
    item.kind = static_cast<int32_t>(records[at + 1]);
    // The high word is widened first, since shifting a 32-bit value by 32 is undefined.
    item.amount = static_cast<int64_t>(records[at + 2] | (static_cast<uint64_t>(records[at + 3]) << 32U));
    return at + 4;
}

}  // namespace velta::budget
