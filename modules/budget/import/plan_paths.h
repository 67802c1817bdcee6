// The analytics paths of the planned-sum import. Every item of a level of the budget's analytics union
// stands under every path of the level above it, so a path is found level by level: the level's item
// of the record's code, then the path key folded from the one above (as the report rows fold it).
// Codes are compared as the text collation compares them: trimmed, at most 50 characters, letter case
// aside; of two items of one code the first in the union's order is the one found. The index holds
// the levels' items, not every path, and is built once for the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace velta::budget {

class AnalyticsUnion;
class CBldBdjTreeAndCrc32;
struct UnionItem;

class ImportPaths {
public:
    // The engine's union, which the index reads while it lives.
    explicit ImportPaths(CBldBdjTreeAndCrc32& engine);

    // The key of the path whose items carry the codes at levels 1 to the union's last; 0 unless
    // every level has its item. A level past the codes has none.
    uint32_t Find(std::span<const std::string> codes) const;

private:
    const AnalyticsUnion& union_;
    std::vector<std::unordered_map<std::string, const UnionItem*>> levels_;  // by code, level 1 first
};

}  // namespace velta::budget
