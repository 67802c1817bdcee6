// The analytic cards of the commitment being edited: its card tree with each card's sum, the part
// its financial obligations have taken and the rest, rolled up the tree, and the rests offered to a
// new financial obligation.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::savrel {

constexpr int16_t kObligationCardSums = 311;  // tRubAnl: what the commitment's obligations hold on a card
constexpr int16_t kOfferedCardRest = 312;     // tRubAnl: a card's rest offered to a new obligation

// tRubAnl holds only the sums the commitment's financial obligations hold on its cards.
void LoadUobFinAnlSums();
// Parents of the tree's cards from the host's card table, each card's paid sum and rest with the
// roll-up to its ancestors, the 312 rows and the page's totals; both tables' states are kept.
void RecalcUobAnlSums();

// The card tree while a commitment editor runs, else null: the financial-obligation editor caps
// its cards by it, and a closed commitment's tree must not cap anything.
TableDescr* f_GetCurUrAnlDataset_();

// SysVFAnlT open and empty for the editor's run, closed after.
class RunCardTree {
public:
    RunCardTree();
    ~RunCardTree();
    RunCardTree(const RunCardTree&) = delete;
    RunCardTree& operator=(const RunCardTree&) = delete;
};

}  // namespace velta::savrel
