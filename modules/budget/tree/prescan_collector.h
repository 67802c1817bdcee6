// The collector of a prescan: merges the walk's records into the tree's hidden elements and the data
// model's sums. An element is hidden under a prefix when it occurs there only in combinations the
// link rules forbid, so the upper levels are decided only when every record is in (Finish).
#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "full_tree.h"
#include "prescan_data.h"
#include "prescan_records.h"

namespace velta::budget {

class PrescanCollector {
public:
    PrescanCollector(FT::CFullTree& tree, PrescanSums& sums);
    void Process(const PackedRecords& records);
    // Hides, per upper level and prefix, the ids met only in forbidden combinations.
    void Finish();

private:
    struct IdSets {
        std::set<uint32_t> forbidden;
        std::set<uint32_t> present;
    };
    void ProcessForbidden(const CPrescanItem& item);
    void ProcessSum(const CPrescanItem& item);
    // Puts the item's upper ids into their sets (forbidden or present) from the first depth where its
    // ids part from those of the last item put into the same sets: records come in walk order, so
    // most share their upper levels with the one before.
    void PutUpper(const CPrescanItem& item, bool forbidden);

    struct LastPut {
        bool any = false;
        LevelArray ids{};
    };

    FT::CFullTree& tree_;
    PrescanSums& sums_;
    uint32_t levels_;
    // Per level above the deepest: prefix key -> its ids.
    std::vector<std::unordered_map<uint32_t, IdSets>> upper_;
    LastPut lastForbidden_;
    LastPut lastPresent_;
};

}  // namespace velta::budget
