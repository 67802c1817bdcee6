// What the prescan reads and writes besides the tree. Everything a worker reads is plain data made
// before the threads start, so no prescan thread calls the host; the sums go to the data model
// through PrescanSums on the collector alone.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace velta::budget {

constexpr std::size_t kPrescanLevels = 20;
// One entry per tree level of the combination being visited.
using LevelArray = std::array<uint32_t, kPrescanLevels>;

// The first column id; also the column of the record that marks a combination without postings.
constexpr uint32_t kPrescanFirstColumn = 0x6000190;

// Put operations of the data model's cells.
enum PrescanPut : int32_t { kPrescanAdd = 1, kPrescanSubtract = 2 };

// One record of the shared list: a sum of a combination, or a combination the link rules forbid
// (ids only).
struct CPrescanItem {
    uint32_t levels = 0;  // the entries of ids and keys in use
    LevelArray ids{};
    LevelArray keys{};       // ancestry keys; all 0 in a forbidden record
    uint32_t prefixKey = 0;  // a forbidden record's: the key of its ids above the deepest
    uint32_t column = 0;
    int64_t amount = 0;
    int32_t kind = 0;  // the deepest element's kind
    bool forbidden = false;
};

// A stored budget row of an ancestry key: its amount and the column of its kind and period.
struct StoredRow {
    uint32_t column = kPrescanFirstColumn;
    int64_t amount = 0;
};
using RowIndex = std::unordered_map<uint32_t, std::vector<StoredRow>>;

// A fact entry of a forward key: its period start and its amount per account line.
struct FactEntry {
    uint16_t period = 0;
    std::map<int32_t, int64_t> amountByLine;
};
using FactMap = std::unordered_map<uint32_t, std::vector<FactEntry>>;
// (period start, account line) -> the fact column of that line's source.
using FactColumns = std::map<std::pair<uint16_t, int32_t>, uint32_t>;

// A posting of a forward key.
struct PostingEntry {
    uint32_t forwardKey = 0;
    uint16_t period = 0;
    uint32_t bookmark = 0;
    bool operator==(const PostingEntry&) const = default;
};
// The window's postings: each posting with the ancestry key of its combination.
using PostingList = std::vector<std::pair<PostingEntry, uint32_t>>;

struct PrescanInput {
    RowIndex rows;
    FactMap facts;
    // The structure's account lines (their source numbers), read before the threads start.
    std::vector<int32_t> accountLines;
    FactColumns factColumns;
    // Ordered by forward key.
    std::vector<PostingEntry> postings;
    // Off: no posting is mapped onto the tree.
    bool withPostings = false;
};

// The data model as the collector fills it.
class PrescanSums {
public:
    virtual ~PrescanSums() = default;
    // A put into the first store under the row key.
    virtual void AddSum(uint32_t column, uint32_t rowKey, int64_t amount, int32_t put) = 0;
    // A put into the total line (line 0) of the second store.
    virtual void AddTotal(uint32_t column, int64_t amount, int32_t put) = 0;
    virtual void AddLeafKey(uint32_t key) = 0;
};

// Sums kept in plain maps.
class SumTally : public PrescanSums {
public:
    void AddSum(uint32_t column, uint32_t rowKey, int64_t amount, int32_t put) override {
        Put(first[{column, rowKey}], amount, put);
    }
    void AddTotal(uint32_t column, int64_t amount, int32_t put) override { Put(totals[column], amount, put); }
    void AddLeafKey(uint32_t key) override { leafKeys.insert(key); }

    std::map<std::pair<uint32_t, uint32_t>, int64_t> first;
    std::map<uint32_t, int64_t> totals;
    std::unordered_set<uint32_t> leafKeys;

private:
    static void Put(int64_t& cell, int64_t amount, int32_t put) { cell += put == kPrescanSubtract ? -amount : amount; }
};

}  // namespace velta::budget
