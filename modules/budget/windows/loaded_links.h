// The facts and postings of a budget as the window's prescan takes them: read by the budget's data
// loader, in plain records, so that the prescan's side needs nothing of the loader's.
#pragma once

#include <cstdint>
#include <vector>

namespace velta::budget {

struct LinkedFact {
    uint32_t key;  // the forward key of the leaf path
    uint16_t period;
    int16_t line;  // the account line
    int64_t amount;
};
struct LinkedPosting {
    uint32_t key;
    uint16_t period;
    int32_t bookmark;
};
struct LoadedLinks {
    std::vector<LinkedFact> facts;
    std::vector<LinkedPosting> postings;  // ordered by key
};

// Reads the budget's cache entry and runs its loaders; false, with nothing read, when they fail.
bool LoadBudgetLinks(int32_t budget, LoadedLinks& out);

}  // namespace velta::budget
