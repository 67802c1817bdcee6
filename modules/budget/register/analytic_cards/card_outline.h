// The analytic-card engine with a cursor over its item tree: it answers an outline control's
// messages, positions on an item, searches XAnlCashe, gives the current item's texts and edits the
// card through the tree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "card_engine.h"
#include "velta/abi/fd.h"
#include "velta/abi/procs/kavune.h"

namespace velta::budget::analytic_cards {

// The text of an item asked for by a record whose bytes 8 to 15 hold its number.
class IAnlTextSource {
public:
    virtual bool ItemText(const void* request, int32_t ignored, MeroFD* field) = 0;

protected:
    ~IAnlTextSource() = default;
};

using OutlineNode = decl::kavune::OutlineNode;

class CAnlCrdOutline : public CAnlCrdSimply, public IAnlTextSource {
public:
    using CAnlCrdSimply::CAnlCrdSimply;

    // Builds the whole tree and stands on the first top-level item; throws CAnlEngineException.
    bool OpenTree();
    void ResetTree();
    bool FirstChild(uint64_t rcd);
    bool LastChild(uint64_t rcd);
    int32_t ProcessOutline(int32_t code, OutlineNode* message);
    // 0: the current item.
    bool IsLeaf(uint64_t rcd);
    void CurrentItem(TXAnlItem& item) const;
    bool GoToItem(uint64_t rcd, uint8_t* level);
    // The next item of the card in XAnlCashe matching the search's first word as a mask; restart
    // from the card's first row. XAnlCashe's index and record stay as they were.
    void FindInCache(TAnlHit& hit, bool restart);

    // The current item's number, negative when it is marked deleted; mode 2 gives the path.
    int64_t CurrentText(std::string& text, int32_t mode);
    uint64_t CurrentTextNum(std::string& text, int32_t mode);
    int64_t CurrentToField(MeroFD* field);
    uint64_t CurrentToFieldNum(MeroFD* field);
    bool ItemText(const void* request, int32_t ignored, MeroFD* field) override;
    bool GetLevelList(TAnlStrMap& list, uint64_t rcd);
    bool GetInsertRequest(TXAnlPath& path);
    uint64_t InsertFromList(const TAnlStrMap& list, int32_t* status);
    void DeleteItem(uint64_t rcd, uint8_t level);
    virtual bool RemoveFromTree(TXAnlIdPath& path);

    // Rebuilding the tree drops the cursor and the saved positions.
    bool BuildNodes(const std::vector<std::string>* codes) override;

    bool TreeReady() const { return treeReady_ != 0; }
    const TAnlHit& LastChange() const { return lastChange_; }
    // The current node's key; none when the cursor stands nowhere.
    std::optional<uint64_t> CurrentNode() const { return curNode_; }

private:
    using ChildMap = std::multimap<std::string, TXAnlItem>;
    // A saved place: the node and the number of its child (none: the map's end).
    struct Position {
        std::optional<uint64_t> node;
        std::optional<uint64_t> child;
    };

    ChildMap& Children(TXAnlNode& node) const;
    ChildMap* CurrentChildren();
    bool AtChild();
    Position Here();
    // The cursor to the saved place; false when its node or child is gone (the cursor then stands
    // at the node's end, or nowhere).
    bool MoveTo(const Position& position);
    int32_t MoveUp(const OutlineNode& message);
    int32_t SeekKey(OutlineNode& message);
    const TXAnlItem* LoadedItem(uint64_t rcd) const;
    const TXAnlItem* LoadedItemOn(uint8_t level, uint64_t rcd) const;
    // Takes the child out of both maps of its node, the cursor to its neighbour.
    void EraseChild(uint64_t nodeKey, uint64_t rcd);
    // Erases the node; a cursor in it goes to the owner item in its own parent's list.
    void EraseNode(uint64_t nodeKey);
    void AddToNode(const TXAnlItem& item, bool placeCursor);

    std::vector<Position> posStack_;
    uint8_t treeReady_ = 0;
    TAnlHit lastChange_;
    std::optional<uint64_t> curNode_;
    ChildMap::iterator curChild_;
};

}  // namespace velta::budget::analytic_cards
