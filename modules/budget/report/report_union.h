// The analytics union of the report engine: the items and the groups of every analytics level of a
// structure, read by two statements, and each item's ancestor groups in its dictionary.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rcv_item.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"
#include "velta/query.h"

namespace velta::budget {

// A row of either union.
struct UnionItem {
    int32_t rcd = 0;
    int32_t owner = 0;  // the parent group, 0 at the top
    std::string code;
    std::string name;
    int32_t level = 0;  // in its dictionary
    int32_t treeLevel = 0;
    int32_t kind = 0;
    int32_t flag = 0;  // BdjR_BDK
};

// The statement names of one engine.
struct UnionNames {
    std::string items;
    std::string groups;
    std::string levels;
};

class AnalyticsUnion {
public:
    AnalyticsUnion();
    ~AnalyticsUnion();
    AnalyticsUnion(const AnalyticsUnion&) = delete;
    AnalyticsUnion& operator=(const AnalyticsUnion&) = delete;

    // Reads the structure's levels and both unions (only the items the structure's cards use with
    // `usedOnly`), then every item's ancestors. A union that cannot run gives no rows.
    void Build(int32_t structure, bool usedOnly, const UnionNames& names);
    void Close();

    // The number of the structure's levels, those the union cannot read included.
    int32_t LevelCount() const { return levelCount_; }
    // The items of a level in id order.
    const std::vector<UnionItem>& ItemsOf(int32_t treeLevel) const;
    // The structure's receivers in level order, with their level number, kind and name.
    const RcvLevels& Receivers() const { return receivers_; }
    // The group of the level, null when there is none.
    const UnionItem* FindGroup(int32_t treeLevel, int32_t rcd) const;
    // The item's groups from the top one down, each found among the level's groups.
    std::vector<int32_t> AncestorsOf(int32_t treeLevel, int32_t owner) const;
    // The key of the item's path under the parent path: the parent key folded with the item's groups
    // from the top one down, then with its id.
    uint32_t PathKey(uint32_t parentKey, int32_t treeLevel, const UnionItem& item) const;

    TableDescr* Items() { return items_.DataSet(); }
    TableDescr* Groups() { return groups_.DataSet(); }

private:
    bool Run(rt::TSimpleQuery& query, const std::string& name, const std::string& text);
    void ReadLevels(int32_t structure, const std::string& name, std::vector<std::pair<uint16_t, int32_t>>& kinds);

    struct Record {
        int32_t rcd;
        int32_t type;
        int32_t owner;
        char code[TextBytes(50)];
        char name[TextBytes(200)];
        int32_t level;
        int32_t treeLevel;
        int32_t kind;
        int32_t flag;
    } record_{};
    std::vector<MeroFD> fields_;
    RcvLevels receivers_;
    int32_t user_ = 0;
    int32_t firm_ = 0;
    int32_t receiverNumber_ = 0;
    int32_t receiverKind_ = 0;
    std::vector<MeroFD> params_;
    rt::TSimpleQuery items_;
    rt::TSimpleQuery groups_;
    rt::TSimpleQuery levels_;
    int32_t levelCount_ = 0;
    std::map<int32_t, std::vector<UnionItem>> itemsByLevel_;
    std::map<std::pair<int32_t, int32_t>, UnionItem> groupsByLevel_;
};

}  // namespace velta::budget
