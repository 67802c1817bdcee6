// Editing the card through the tree: a path created from a level list, an item deleted, an item
// taken out of the shown tree; the cursor goes to a neighbour and LastChange names it.
#include "card_outline.h"

namespace velta::budget::analytic_cards {
namespace {

std::multimap<std::string, TXAnlItem>::iterator Numbered(std::multimap<std::string, TXAnlItem>& children,
                                                         uint64_t rcd) {
    for (auto child = children.begin(); child != children.end(); ++child)
        if (child->second.rcd == rcd) return child;
    return children.end();
}

}  // namespace

// Puts the item under its owner, creating the owner's node if needed. When a like child is already
// there it stays, the item is not added, and the cursor and lastChange_ go to that child instead.
void CAnlCrdOutline::AddToNode(const TXAnlItem& item, bool placeCursor) {
    const auto [node, created] = nodes_.try_emplace(item.own);
    uint64_t shown = item.rcd;
    const auto like = created ? node->second.byCode.end() : FindChildLike(node->second, item);
    if (like == node->second.byCode.end())
        AddChild(node->second, item);
    else
        shown = like->second.rcd;
    if (!placeCursor) return;
    treeReady_ = 1;
    curNode_ = item.own;
    curChild_ = Numbered(Children(node->second), shown);
    lastChange_ = curChild_ != Children(node->second).end() ? TAnlHit{shown, curChild_->second.level} : TAnlHit{};
}

uint64_t CAnlCrdOutline::InsertFromList(const TAnlStrMap& list, int32_t* status) {
    int32_t local = 0;
    int32_t& answer = status != nullptr ? *status : local;
    answer = kEmptyPath;
    TXAnlPath path;
    for (const auto& [level, entry] : list) path[level].reference = entry.low;
    // Nothing to insert: the status is still kEmptyPath and InsertCrt is not called.
    if (path.empty()) return 0;
    uint64_t number = InsertCrt(path, &answer);
    lastChange_ = {};
    if (answer == kItemCreated) {
        // The path went in with references only, so the numbers read here are those InsertCrt left
        // in it. Each addition moves the cursor, which ends on the last level added.
        for (const auto& [level, entry] : path)
            if (const TXAnlItem* item = LoadedItemOn(level, entry.rcd)) AddToNode(*item, true);
        return number;
    }
    if (answer != kPathExists || number == 0) return 0;
    if (treeReady_ == 0) {
        FirstChild(0);
        treeReady_ = 1;
        return number;
    }
    // The path exists, so its items are shown from the deepest loaded level upwards. Item 30 owned
    // by 20 is added under 20, then 20 is looked for one level up. A level without the expected
    // number ends the climb with 0.
    uint64_t current = number;
    const LevelMap& levels = LevelInfo();
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        const auto item = level->second.find(current);
        if (item == level->second.end()) return 0;
        AddToNode(item->second, false);
        current = item->second.own;
    }
    return number;
}

// The item must be a child of the node, and not its only one: callers drop a node with a single
// child through EraseNode.
void CAnlCrdOutline::EraseChild(uint64_t nodeKey, uint64_t rcd) {
    TXAnlNode& node = nodes_.at(nodeKey);
    ChildMap& shown = Children(node);
    const auto child = Numbered(shown, rcd);
    // Chosen before erasing; removing an element of a multimap leaves iterators to the others
    // good. The first child gives way to the next, any other to the one before.
    auto neighbour = child == shown.begin() ? std::next(child) : std::prev(child);
    node.byCode.erase(Numbered(node.byCode, rcd));
    node.byName.erase(Numbered(node.byName, rcd));
    curNode_ = nodeKey;
    curChild_ = neighbour;
    lastChange_ = neighbour != shown.end() ? TAnlHit{neighbour->second.rcd, neighbour->second.level} : TAnlHit{};
}

void CAnlCrdOutline::EraseNode(uint64_t nodeKey) {
    if (curNode_ == nodeKey) {
        // A cursor inside the node climbs to the item that owns it. Node 0 has no such item, so
        // the cursor is cleared.
        const TXAnlItem* owner = nodeKey != 0 ? LoadedItem(nodeKey) : nullptr;
        if (owner == nullptr || !MoveTo(Position{owner->own, owner->rcd})) curNode_.reset();
    }
    nodes_.erase(nodeKey);
}

void CAnlCrdOutline::DeleteItem(uint64_t rcd, uint8_t level) {
    const TXAnlItem* item = LoadedItemOn(level, rcd);
    if (item == nullptr) return;
    const uint64_t owner = item->own;
    const auto node = nodes_.find(owner);
    if (node == nodes_.end()) return;
    const auto child = Numbered(node->second.byCode, rcd);
    if (child == node->second.byCode.end()) return;
    if (node->second.byCode.size() == 1) {
        // Read before EraseNode, which destroys the map that holds the child.
        const uint8_t childLevel = child->second.level;
        EraseNode(owner);
        lastChange_ = {};
        // The owner left without children goes too, unless something refers to it.
        if (childLevel > 1) RequestDelete(ItemKeySet{{static_cast<uint8_t>(childLevel - 1), owner}});
    } else {
        EraseChild(owner, rcd);
    }
    // Done after the tree is updated, since the steps above still need the item's row in the level
    // table.
    Delete(rcd, level);
}

// Takes the deepest item of the path out of the tree without deleting it from the card. An item
// not in the tree counts as removed; one not loaded answers false.
bool CAnlCrdOutline::RemoveFromTree(TXAnlIdPath& path) {
    if (path.empty()) return false;
    const auto [level, number] = *path.rbegin();
    const TXAnlItem* item = LoadedItemOn(level, number);
    if (item == nullptr) return false;
    const uint64_t owner = item->own;
    const auto node = nodes_.find(owner);
    if (node == nodes_.end()) return true;
    const auto child = Numbered(node->second.byCode, number);
    if (child == node->second.byCode.end()) return true;
    if (node->second.byCode.size() == 1) {
        if (child->second.level > 1) {
            // The owner would be left without children, so the shortened path removes it first.
            // For 10, 20, 30, where 30 and 20 are only children and 10 has a neighbour, the calls
            // go up to 10, and the path comes back holding 10 alone.
            path.erase(std::prev(path.end()));
            RemoveFromTree(path);
        }
        EraseNode(owner);
        lastChange_ = {};
        return true;
    }
    EraseChild(owner, number);
    return true;
}

}  // namespace velta::budget::analytic_cards
