/*
 * Copies the loader's keyed facts and postings into plain records, because the loader itself lives
 * only for the duration of the call.
 */
#include "loaded_links.h"

#include "data_loader.h"

namespace velta::budget {

bool LoadBudgetLinks(int32_t budget, LoadedLinks& out) {
    BudgetDataLoader loader(budget);
    // BdjRead has to succeed before LoadAll runs, and a failure of either returns before `out` is
    // touched.
    if (!loader.BdjRead() || !loader.LoadAll()) return false;
    const auto [factBegin, factEnd] = loader.FactRange(0);
    for (auto fact = factBegin; fact != factEnd; ++fact)
        out.facts.push_back({fact->first, fact->second.periodStart, fact->second.line, fact->second.amount});
    const auto [postingBegin, postingEnd] = loader.PostingRange(0);
    for (auto posting = postingBegin; posting != postingEnd; ++posting)
        out.postings.push_back({posting->first, posting->second.periodStart, posting->second.bookmark});
    return true;
}

}  // namespace velta::budget
