// The sums of the analytics tree of the obligation being edited: the paid sums per card, the
// parents of the nodes, the sums carried up the tree, and the cap of a KEKV code's cards.
#pragma once

#include <cstdint>

namespace velta::brasko {

// Replaces the paid rows (kind 1) of tRubAnl with the paid sums per card of the obligation.
void LoadRfoAnlPaid();

// The nodes' parents, paid sums and rests carried up the tree, and the page's totals.
void RebuildRfoAnlTree();

// Caps at the amount every card below the node of this code on this level (down to the target
// level) and takes the difference off the card's ancestors; parent 0 filters nothing.
void LimitAnlTreeByKEKV(const char* code, uint8_t level, uint8_t target, int64_t amount, int64_t parent);

// The deepest level of the tree's nodes, 0 for an empty tree.
uint8_t DeepestAnlTreeLevel();

// The parents of the legal commitment's cards and their ancestors.
void FixAnlTreeParents();

}  // namespace velta::brasko
