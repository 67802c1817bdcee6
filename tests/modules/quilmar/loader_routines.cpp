// TestQuilmarRoutines' procedure over the budget data loader.
#include "data_loader.h"
#include "windows_routines.h"

namespace velta::test_quilmar {

namespace test_quilmar_windows = decl::test_quilmar_windows;
namespace bdj = budget;

int32_t DataLoader(const test_quilmar_windows::LoaderRequest* request, test_quilmar_windows::LoaderView* out) {
    *out = {};
    if (request->dropFirst != 0) bdj::TheBdjDataCache().Drop(request->budget);
    bdj::BudgetDataLoader loader(request->budget);
    const bool read = request->exportStart != 0 ? loader.BdjRead(bdj::TDateRec::FromNum(request->exportStart),
                                                                 bdj::TDateRec::FromNum(request->exportEnd))
                                                : loader.BdjRead();
    out->read = read ? 1 : 0;
    if (request->loadAll != 0) out->loaded = loader.LoadAll() ? 1 : 0;
    if (const bdj::BdjCacheEntry* entry = loader.Entry(); entry != nullptr) {
        out->start = entry->start.GetDateNum();
        out->end = entry->end.GetDateNum();
        for (const bdj::TPeriod& period : entry->periods)
            if (out->periodCount < 64) {
                out->periods[out->periodCount][0] = period.start.GetDateNum();
                out->periods[out->periodCount++][1] = period.end.GetDateNum();
            }
    }
    const auto [factsBegin, factsEnd] = loader.FactRange(request->key);
    for (auto fact = factsBegin; fact != factsEnd; ++fact) {
        ++out->factEntries;
        out->factTotal += fact->second.amount;
        if (out->factCount < 16)
            out->facts[out->factCount++] = {fact->second.period.start.GetDateNum(), fact->second.line,
                                            fact->second.amount};
    }
    const auto [postingsBegin, postingsEnd] = loader.PostingRange(request->key);
    for (auto posting = postingsBegin; posting != postingsEnd && out->postingCount < 16; ++posting)
        out->postings[out->postingCount++] = {posting->second.period.start.GetDateNum(), posting->second.bookmark};
    return 1;
}

}  // namespace velta::test_quilmar
