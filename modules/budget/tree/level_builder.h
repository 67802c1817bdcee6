// A loaded level made into a tree level: the elements reachable from the top, each with its chain of
// groups, ordered by justified code or by name.
#pragma once

#include "full_tree.h"
#include "level_records.h"

namespace velta::budget {

// The elements reachable from owner 0 (children visited by code, depth first), each with its ancestry
// through the level's groups, numbered 0, 1, ... in the order of their code (byName false) or name;
// equal keys keep the depth-first order. An ancestry stops at a group the level lacks or meets twice.
FT::LevelMap BuildLevel(const LevelRecords& level, bool byName);

}  // namespace velta::budget
