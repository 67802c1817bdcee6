// The walks over an editor's analytics tree (SysVFAnlT) that both obligation editors make.
#pragma once

#include <cstdint>

#include "statement.h"
#include "velta/abi/fd.h"

namespace velta::obligations {

constexpr int kCardTreeLevels = 10;

enum CardTreeIndex : uint32_t { kTreeByLevel = 1, kTreeByNode = 3 };

// Positions the tree on the node, wherever it lies; false when it has none.
bool FindTreeNode(int64_t node);
// Selects the nodes of one level (index 1), before the first.
void SelectTreeLevel(int level);
// Each row of the statement (VFAnlT_Rcd, VFAnlT_RcdOwn) gives a node of the tree its parent.
void ApplyTreeParents(const Statement& statement, MeroFD* parameter);
// Deepest level first, so a parent has its children's paid sums before it passes its own on; a
// node whose parent is not in the tree passes nothing on.
void CarryPaidSumsUp();

}  // namespace velta::obligations
