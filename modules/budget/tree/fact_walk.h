// The window thread's walk that refreshes the fact sums of a budget: every combination of the levels
// in display order, the facts of each deepest combination put into the data model and its postings
// collected, as the prescan maps them.
#pragma once

#include <cstdint>

#include "budget_data.h"
#include "full_tree.h"
#include "prescan_visitors.h"

namespace velta::budget {

// What the whole walk shares: the model, the facts and postings it reads, the postings it collects.
struct FactWalk {
    TBdjData& data;
    const FT::CFullTree& tree;
    PrescanShared& shared;
    PostingList& output;
};

// Walks from the depth; each descent gets its own copy of the keys of the levels above it.
void TraverseWithState(FactWalk& walk, LevelArray keys, LevelArray forwardKeys, std::size_t depth = 0);

}  // namespace velta::budget
