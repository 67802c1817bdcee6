// A navigation tree over records with a parent number, answering the outline's messages: children
// are ordered by code or by name, siblings of one code or name by record number. A parent chain that loops is walked at
// most once round, so a dictionary with a cycle in its parent links never hangs the outline.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "level_records.h"
#include "velta/abi/procs/kavune.h"

namespace velta::budget::FT {

// An outline processor: answers one message about the node record.
class IOutlineProcessor {
public:
    virtual ~IOutlineProcessor() = default;
    virtual int32_t ProcessMessage(int32_t code, decl::kavune::OutlineNode* message) = 0;
};

// One node of the tree: a record of the level's reference.
struct OutlineRecord {
    uint64_t rcd = 0;
    uint64_t parent = 0;  // 0 for a child of the root
    int32_t type = 0;     // 1 element, 2 group
    std::string code;
    std::string name;
};

class CBaseTree : public IOutlineProcessor {
public:
    CBaseTree() = default;
    // Positions are iterators into the tree's own maps.
    CBaseTree(const CBaseTree&) = delete;
    CBaseTree& operator=(const CBaseTree&) = delete;

    int32_t ProcessMessage(int32_t code, decl::kavune::OutlineNode* message) override;
    // Positions on the root's first child and opens the tree; 0 when the root has none.
    virtual int32_t Open();
    virtual void Close() { open_ = false; }

    // Adds a node under its parent (a record number seen again replaces its node, not its place).
    void AddNode(const OutlineRecord& node);
    // Replaces every node by the loaded level's rows, in the level's order; true.
    bool FillFromLevel(const LevelRecords& level);
    // 0 orders children by code, any other value by name.
    void SetKeyMode(int32_t mode) { keyMode_ = mode; }
    bool IsOpen() const { return open_; }

    // Positions on the first (last) child of the node; false, with no current parent, when it has none.
    bool OpenChildren(uint64_t rcd);
    bool OpenChildrenAtEnd(uint64_t rcd);
    // 1 plus the nodes on the chain from the current parent up to the root.
    uint8_t Depth() const;
    // The current element's record number (valid while positioned).
    uint64_t CurrentRcd() const { return element_->second; }
    // The current element's node; null while the tree is not positioned.
    const OutlineRecord* CurrentNode() const;

private:
    using ChildKey = std::pair<std::string, uint64_t>;
    using ChildMap = std::map<ChildKey, uint64_t>;
    struct Children {
        ChildMap byCode;
        ChildMap byName;
    };
    using IndexMap = std::map<uint64_t, Children>;
    struct Position {
        IndexMap::iterator parent;
        ChildMap::iterator element;
        uint8_t depth;
    };

    ChildMap& ChildrenOf(IndexMap::iterator parent) {
        return keyMode_ == 0 ? parent->second.byCode : parent->second.byName;
    }
    ChildKey KeyOf(const OutlineRecord& node) const { return {keyMode_ == 0 ? node.code : node.name, node.rcd}; }
    bool Positioned() const { return parent_ != index_.end(); }
    bool OpenChildrenAt(uint64_t rcd, bool atEnd);
    bool StepUp();
    int32_t BackToDepth(uint8_t depth);
    int32_t SavePosition(decl::kavune::OutlineNode* message);
    int32_t RestorePosition(decl::kavune::OutlineNode* message);
    int32_t Answer(int32_t code, decl::kavune::OutlineNode* message);

    bool open_ = false;
    std::map<uint64_t, OutlineRecord> nodes_;
    IndexMap index_;
    int32_t keyMode_ = 0;
    IndexMap::iterator parent_ = index_.end();
    ChildMap::iterator element_;
    uint8_t depth_ = 0;
    std::list<Position> positions_;
};

}  // namespace velta::budget::FT
