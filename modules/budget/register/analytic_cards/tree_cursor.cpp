// The tree cursor: opening the tree, the outline control's messages, positioning on an item.
#include <cstring>
#include <exception>
#include <new>

#include "card_outline.h"
#include "velta/boxes.h"
#include "velta/outline_key.h"

namespace velta::budget::analytic_cards {

using enum decl::kavune::OutlineMessage;
namespace {

constexpr int32_t kByCodeOrder = 1;
constexpr unsigned kNumberBytes = sizeof(uint64_t);
constexpr int32_t kSavedKeyBytes = 2 * kNumberBytes;

// The maps are keyed by text, which may repeat, so a number is found only by walking the children.
std::multimap<std::string, TXAnlItem>::iterator ChildNumbered(std::multimap<std::string, TXAnlItem>& children,
                                                              uint64_t rcd) {
    for (auto child = children.begin(); child != children.end(); ++child)
        if (child->second.rcd == rcd) return child;
    return children.end();
}

}  // namespace

// The cursor's iterator must come from the map chosen here, because it is compared with that map's
// begin and end.
CAnlCrdOutline::ChildMap& CAnlCrdOutline::Children(TXAnlNode& node) const {
    return orderMode_ == kByCodeOrder ? node.byCode : node.byName;
}

// The node is looked up by number on each call, so a node erased in the meantime gives null and
// not a stale pointer.
CAnlCrdOutline::ChildMap* CAnlCrdOutline::CurrentChildren() {
    if (!curNode_) return nullptr;
    const auto node = nodes_.find(*curNode_);
    return node == nodes_.end() ? nullptr : &Children(node->second);
}

bool CAnlCrdOutline::AtChild() {
    const ChildMap* children = CurrentChildren();
    // The null test comes first: without a node, curChild_ may belong to no living map and must
    // not be compared.
    return children != nullptr && curChild_ != children->end();
}

CAnlCrdOutline::Position CAnlCrdOutline::Here() {
    // A place is kept as numbers, not iterators, so MoveTo can look it up again after children
    // were erased.
    Position here{curNode_, std::nullopt};
    if (AtChild()) here.child = curChild_->second.rcd;
    return here;
}

// A missing node clears the cursor. A missing child leaves it on the node, past the last child,
// and answers false; a position that names no child gives the same place but counts as success.
bool CAnlCrdOutline::MoveTo(const Position& position) {
    curNode_ = position.node;
    ChildMap* children = CurrentChildren();
    if (children == nullptr) {
        curNode_.reset();
        return false;
    }
    curChild_ = position.child ? ChildNumbered(*children, *position.child) : children->end();
    return !position.child || curChild_ != children->end();
}

bool CAnlCrdOutline::BuildNodes(const std::vector<std::string>* codes) {
    // The cursor and the saved places refer to the old nodes, so they are dropped before the base
    // class rebuilds.
    curNode_.reset();
    posStack_.clear();
    return CAnlCrdSimply::BuildNodes(codes);
}

bool CAnlCrdOutline::OpenTree() {
    try {
        BuildNodes(nullptr);
        // Node 0 holds the top items. When it is absent or empty the answer is false without an
        // exception, and treeReady_ is not set.
        const bool positioned = FirstChild(0);
        if (positioned) treeReady_ = 1;
        return positioned;
    } catch (const std::bad_alloc&) {
        ResetTree();
        throw CAnlEngineException("Ошибка выделения памяти.", 0);
    } catch (...) {
        // The half-built tree is cleared before the error leaves, and callers need to catch only
        // CAnlEngineException.
        ResetTree();
        throw CAnlEngineException("Неизвестная ошибка.", 0);
    }
}

void CAnlCrdOutline::ResetTree() {
    treeReady_ = 0;
    curNode_.reset();
    posStack_.clear();
    nodes_.clear();
}

bool CAnlCrdOutline::FirstChild(uint64_t rcd) {
    const auto node = nodes_.find(rcd);
    if (node == nodes_.end()) {
        curNode_.reset();
        return false;
    }
    curNode_ = rcd;
    curChild_ = Children(node->second).begin();
    // An empty node still becomes the current one, though the answer is false.
    return curChild_ != Children(node->second).end();
}

bool CAnlCrdOutline::LastChild(uint64_t rcd) {
    const auto node = nodes_.find(rcd);
    if (node == nodes_.end()) {
        curNode_.reset();
        return false;
    }
    curNode_ = rcd;
    ChildMap& children = Children(node->second);
    // Stepping back from the end of an empty map is undefined, hence the test.
    curChild_ = children.empty() ? children.end() : std::prev(children.end());
    return curChild_ != children.end();
}

int32_t CAnlCrdOutline::ProcessOutline(int32_t code, OutlineNode* message) {
    // Until the tree is ready every message is answered 0, so the cases below can rely on built
    // nodes.
    if (treeReady_ == 0 || message == nullptr) return 0;
    switch (code) {
        case kOtlOpenFirst:
        case kOtlOpenLast: {
            uint64_t owner = 0;
            // Level 1 lists the children of node 0; a deeper level opens the children of the item
            // under the cursor.
            if (message->level != 1) {
                if (!AtChild()) return 0;
                owner = curChild_->second.rcd;
            }
            return (code == kOtlOpenFirst ? FirstChild(owner) : LastChild(owner)) ? 1 : 0;
        }
        case kOtlNext: {
            if (!AtChild()) return 0;
            const auto next = std::next(curChild_);
            // Tested before the cursor moves, so a failed step leaves it on the last child.
            if (next == CurrentChildren()->end()) return 0;
            curChild_ = next;
            return 1;
        }
        case kOtlPrevious:
            if (!AtChild() || curChild_ == CurrentChildren()->begin()) return 0;
            --curChild_;
            return 1;
        case kOtlHasNoChildren:
            // Nodes exist for owners, so an item whose number has no node is a leaf.
            return AtChild() && !nodes_.contains(curChild_->second.rcd) ? 1 : 0;
        case kOtlBackToDepth:
            return MoveUp(*message);
        case kOtlBookmark:
        case kOtlAsk8:
        case kOtlAsk9:
        case kOtlCaption:
            return 1;
        case kOtlSavePosition: {
            if (!curNode_) return 0;
            const uint64_t node = *curNode_;
            // Item numbers are not 0 here, so 0 records that the cursor stood on no child.
            const uint64_t child = AtChild() ? curChild_->second.rcd : 0;
            rt::OtlMsgBuf_Put(message, &node, 0, kNumberBytes);
            // The key is 16 bytes, the node's number and then the child's; SeekKey reads them in
            // that order.
            rt::OtlMsgBuf_Append(message, &child, kNumberBytes);
            return kSavedKeyBytes;
        }
        case kOtlPushPosition:
            posStack_.push_back(Here());
            return 1;
        case kOtlPopPosition:
            if (posStack_.empty()) return 0;
            MoveTo(posStack_.back());
            posStack_.pop_back();
            return 1;
        case kOtlRestorePosition:
            return SeekKey(*message);
        default:
            return 0;
    }
}

// One level up: the cursor to the current item's owner in its own parent's list.
int32_t CAnlCrdOutline::MoveUp(const OutlineNode& message) {
    // Moves one level per call. From an item on level 3 whose owner is 20, it finds 20 on level 2
    // and puts the cursor on it among the children of 20's own owner. An item already on the asked
    // level answers 1 without a move.
    if (!curNode_ || !AtChild()) return 0;
    const TXAnlItem current = curChild_->second;
    if (current.level == message.level) return 1;
    posStack_.push_back(Here());
    bool moved = false;
    if (const TXAnlItem* owner = LoadedItemOn(static_cast<uint8_t>(current.level - 1), current.own))
        moved = MoveTo(Position{owner->own, owner->rcd});
    // MoveTo changes the cursor even when it fails, so the place pushed above is put back.
    if (!moved) MoveTo(posStack_.back());
    posStack_.pop_back();
    return moved ? 1 : 0;
}

// The node and child a saved key names; the cursor stays where it was when either is gone.
int32_t CAnlCrdOutline::SeekKey(OutlineNode& message) {
    posStack_.push_back(Here());
    bool found = false;
    // A shorter key could not hold both numbers. They are copied out bytewise, which needs no
    // alignment of the buffer.
    if (message.key != nullptr && message.keyLength >= kSavedKeyBytes) {
        uint64_t node = 0;
        uint64_t child = 0;
        std::memcpy(&node, rt::OtlMsgBuf_At(&message, 0), kNumberBytes);
        std::memcpy(&child, rt::OtlMsgBuf_At(&message, kNumberBytes), kNumberBytes);
        found = nodes_.contains(node) && MoveTo(Position{node, child});
    }
    if (!found) MoveTo(posStack_.back());
    posStack_.pop_back();
    return found ? 1 : 0;
}

bool CAnlCrdOutline::IsLeaf(uint64_t rcd) {
    if (treeReady_ == 0 || !curNode_) return false;
    // 0 asks about the current item; with no current item the question falls to node 0.
    const uint64_t key = rcd != 0 ? rcd : (AtChild() ? curChild_->second.rcd : 0);
    return !nodes_.contains(key);
}

void CAnlCrdOutline::CurrentItem(TXAnlItem& item) const {
    // AtChild is not const because it goes through maps handed out for editing; nothing is changed
    // here.
    auto* self = const_cast<CAnlCrdOutline*>(this);
    item = self->AtChild() ? self->curChild_->second : TXAnlItem{};
}

// The pointer leads into the card's level table, so copy the item before anything that may change
// that table.
const TXAnlItem* CAnlCrdOutline::LoadedItemOn(uint8_t level, uint64_t rcd) const {
    const LevelMap& levels = XAnlLvlTable_Find(card_).levels;
    const auto items = levels.find(level);
    if (items == levels.end()) return nullptr;
    const auto item = items->second.find(rcd);
    return item == items->second.end() ? nullptr : &item->second;
}

const TXAnlItem* CAnlCrdOutline::LoadedItem(uint64_t rcd) const {
    // The level is not known, so each loaded level is searched in turn.
    for (const auto& [level, items] : XAnlLvlTable_Find(card_).levels) {
        const auto item = items.find(rcd);
        if (item != items.end()) return &item->second;
    }
    return nullptr;
}

bool CAnlCrdOutline::GoToItem(uint64_t rcd, uint8_t* level) {
    if (rcd == 0) return false;
    const TXAnlItem* loaded = LoadedItem(rcd);
    if (loaded == nullptr) return false;
    // Copied so that its fields stay usable after OpenTree, whatever that does to the level table.
    const TXAnlItem item = *loaded;
    if (nodes_.empty()) {
        try {
            OpenTree();
        } catch (const CAnlEngineException& failure) {
            rt::XMessBoxStr("Ошибка", "%s", 0, 0, failure.Text().c_str());
            return false;
        }
    }
    const auto node = nodes_.find(item.own);
    if (node == nodes_.end()) return false;
    ChildMap& children = Children(node->second);
    // The key must be built just as the shown map's keys are. The search goes by text and not by
    // number, so among equal texts it stops at the first.
    const std::string key = orderMode_ == kByCodeOrder ? XAnlKey_LookupRec(item, 0) : XAnlKey_LookupText(item, 0);
    const auto child = children.lower_bound(key);
    if (child == children.end() || child->first != key) return false;
    curNode_ = item.own;
    curChild_ = child;
    if (level != nullptr) *level = item.level;
    return true;
}

}  // namespace velta::budget::analytic_cards
