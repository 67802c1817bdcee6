/*
 * Answers the outline's messages by moving a cursor over an in-memory tree. Nodes are kept by
 * record number, and an index keeps the children of each parent in two orders, by code and by
 * name. The cursor is a parent entry, an element among its children and a depth; a parent equal to
 * the index's end means there is no position. The tree has to be filled before Open, and Open has
 * to succeed before messages are answered. Positions can be saved as iterators on a stack or as
 * record numbers in a message.
 */
#include "base_tree.h"

#include <cstring>

#include "velta/abi/procs/kavune.h"
#include "velta/outline_key.h"

namespace velta::budget::FT {

using enum decl::kavune::OutlineMessage;

namespace {

namespace kavune = decl::kavune;

constexpr unsigned kNumberBytes = sizeof(uint64_t);

}  // namespace

// Both orders are filled at once, so the key mode needs no rebuild. The record number in the key
// keeps equal codes apart: records 7 and 5 with code "A" give ("A", 5), then ("A", 7).
void CBaseTree::AddNode(const OutlineRecord& node) {
    nodes_[node.rcd] = node;
    Children& siblings = index_[node.parent];
    siblings.byCode[{node.code, node.rcd}] = node.rcd;
    siblings.byName[{node.name, node.rcd}] = node.rcd;
}

bool CBaseTree::FillFromLevel(const LevelRecords& level) {
    // Stacked positions are iterators into the maps cleared next, so they have to go too.
    positions_.clear();
    nodes_.clear();
    index_.clear();
    // Clearing the index leaves the old parent iterator dangling; the end marks the tree as
    // unpositioned, and the element must not be read until children are opened again.
    parent_ = index_.end();
    for (const TTreeItemRec& row : level.rows) AddNode({row.rcd, row.own, row.type, row.code, row.name});
    return true;
}

// Number 0 stands for the root, which has no node of its own.
int32_t CBaseTree::Open() {
    if (!OpenChildren(0)) return 0;
    depth_ = Depth();
    open_ = true;
    return 1;
}

// Sets parent and element but not the depth, which Open and Answer work out afterwards. A failed
// lookup has already replaced the old parent, so the earlier position is lost.
bool CBaseTree::OpenChildrenAt(uint64_t rcd, bool atEnd) {
    parent_ = index_.find(rcd);
    if (!Positioned()) return false;
    ChildMap& children = ChildrenOf(parent_);
    if (children.empty()) return false;
    element_ = atEnd ? std::prev(children.end()) : children.begin();
    return true;
}

bool CBaseTree::OpenChildren(uint64_t rcd) { return OpenChildrenAt(rcd, false); }

bool CBaseTree::OpenChildrenAtEnd(uint64_t rcd) { return OpenChildrenAt(rcd, true); }

uint8_t CBaseTree::Depth() const {
    unsigned depth = 1;
    if (!Positioned()) return static_cast<uint8_t>(depth);
    uint64_t rcd = parent_->first;
    // The step limit ends a looped parent chain. For a chain 0, 5, 9 with 9 as the current parent,
    // the count goes from 1 to 2 at 9 and to 3 at 5.
    for (std::size_t steps = 0; rcd != 0 && steps < nodes_.size(); ++steps) {
        const auto node = nodes_.find(rcd);
        if (node == nodes_.end()) break;
        ++depth;
        rcd = node->second.parent;
    }
    return static_cast<uint8_t>(depth);
}

// Makes the current parent's own parent current, positioned on the old parent.
bool CBaseTree::StepUp() {
    // Number 0 normally has no node, so stepping up from the root's children fails here. Nothing
    // is assigned until all the checks pass, so a failure leaves the position as it was.
    const auto node = nodes_.find(parent_->first);
    if (node == nodes_.end()) return false;
    const auto parent = index_.find(node->second.parent);
    if (parent == index_.end()) return false;
    ChildMap& siblings = ChildrenOf(parent);
    const auto element = siblings.find(KeyOf(node->second));
    if (element == siblings.end() || element->second != node->first) return false;
    parent_ = parent;
    element_ = element;
    depth_ = Depth();
    return true;
}

// Moves only upwards: a depth greater than the current one skips the loop and returns 0. From
// depth 3 to 1 it steps up twice; if it gets stuck halfway, the saved position is put back.
int32_t CBaseTree::BackToDepth(uint8_t depth) {
    if (!Positioned()) return 0;
    if (depth_ == depth) return 1;
    const Position saved{parent_, element_, depth_};
    bool reached = true;
    for (std::size_t steps = 0; reached && depth < depth_; ++steps) reached = steps < nodes_.size() && StepUp();
    if (!reached || depth_ != depth) {
        parent_ = saved.parent;
        element_ = saved.element;
        depth_ = saved.depth;
        return 0;
    }
    return 1;
}

// The current parent's number, the element's record number and the depth, 8 bytes each.
int32_t CBaseTree::SavePosition(kavune::OutlineNode* message) {
    if (!Positioned()) return 0;
    // Widened to 8 bytes so that the three numbers lie at offsets 0, 8 and 16, where
    // RestorePosition reads them.
    const uint64_t depth = depth_;
    rt::OtlMsgBuf_Put(message, &parent_->first, 0, kNumberBytes);
    rt::OtlMsgBuf_Append(message, &element_->second, kNumberBytes);
    rt::OtlMsgBuf_Append(message, &depth, kNumberBytes);
    return static_cast<int32_t>(3 * kNumberBytes);
}

int32_t CBaseTree::RestorePosition(kavune::OutlineNode* message) {
    if (message->keyLength < 3 * kNumberBytes) return 0;
    uint64_t parentRcd = 0;
    uint64_t elementRcd = 0;
    std::memcpy(&parentRcd, rt::OtlMsgBuf_At(message, 0), kNumberBytes);
    std::memcpy(&elementRcd, rt::OtlMsgBuf_At(message, kNumberBytes), kNumberBytes);
    const auto parent = index_.find(parentRcd);
    if (parent == index_.end()) return 0;
    ChildMap& children = ChildrenOf(parent);
    const auto node = nodes_.find(elementRcd);
    if (node == nodes_.end()) return 0;
    // The key is rebuilt from the node under the present key mode, so a position saved in code
    // order can be found again in name order.
    const auto element = children.find(KeyOf(node->second));
    if (element == children.end() || element->second != elementRcd) return 0;
    parent_ = parent;
    element_ = element;
    // Only the first of the 8 bytes is read, which is the low one on a little-endian machine.
    depth_ = *rt::OtlMsgBuf_At(message, 2 * kNumberBytes);
    return 1;
}

const OutlineRecord* CBaseTree::CurrentNode() const {
    if (!open_ || !Positioned()) return nullptr;
    const auto node = nodes_.find(element_->second);
    return node != nodes_.end() ? &node->second : nullptr;
}

int32_t CBaseTree::ProcessMessage(int32_t code, kavune::OutlineNode* message) {
    if (!open_ || code > kOtlRestorePosition) return 0;
    return Answer(code, message);
}

int32_t CBaseTree::Answer(int32_t code, kavune::OutlineNode* message) {
    switch (code) {
        case kOtlOpenFirst:
        case kOtlOpenLast: {
            // Level 1 opens the root's children and needs no position; any other level goes down
            // from the current element.
            if (message->level != 1 && !Positioned()) return 0;
            const uint64_t rcd = message->level == 1 ? 0 : element_->second;
            const bool opened = OpenChildrenAt(rcd, code == kOtlOpenLast);
            // Done after a failure as well: the tree is then unpositioned and the depth falls back
            // to 1.
            depth_ = Depth();
            return opened ? 1 : 0;
        }
        case kOtlNext: {
            if (!Positioned()) return 0;
            if (++element_ != ChildrenOf(parent_).end()) return 1;
            // Steps back from the end, so the element stays on the last child and can still be
            // read.
            --element_;
            return 0;
        }
        case kOtlPrevious:
            if (!Positioned() || element_ == ChildrenOf(parent_).begin()) return 0;
            --element_;
            return 1;
        case kOtlHasNoChildren:
            return !Positioned() || index_.find(element_->second) == index_.end() ? 1 : 0;
        case kOtlBackToDepth:
            return BackToDepth(static_cast<uint8_t>(message->level));
        case kOtlSavePosition:
            return SavePosition(message);
        case kOtlPushPosition:
            // An unpositioned state is pushed as well, and the matching pop brings it back.
            positions_.push_back(Position{parent_, element_, depth_});
            return 1;
        case kOtlPopPosition:
            if (positions_.empty()) return 0;
            parent_ = positions_.back().parent;
            element_ = positions_.back().element;
            depth_ = positions_.back().depth;
            positions_.pop_back();
            return 1;
        // A navigation tree has no bookmark to give and nothing to add to the display questions.
        case kOtlBookmark:
        case kOtlAsk8:
        case kOtlAsk9:
            return 1;
        case kOtlCaption:
            // The text belongs to the node's string in the map, so refilling the tree invalidates
            // the pointer. Without a node the caption is left untouched and the answer is still 1.
            if (const OutlineRecord* node = CurrentNode(); node != nullptr)
                message->caption = (keyMode_ == 0 ? node->code : node->name).c_str();
            return 1;
        case kOtlRestorePosition:
            return RestorePosition(message);
        default:
            return 0;
    }
}

}  // namespace velta::budget::FT
