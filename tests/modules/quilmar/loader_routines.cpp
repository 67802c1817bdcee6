// TestQuilmarRoutines' procedures over the budget data loader and the stored rows of a whole budget.
#include <unordered_set>

#include "budget_data.h"
#include "column_tables.h"
#include "data_loader.h"
#include "windows_routines.h"

namespace velta::test_quilmar {

namespace test_quilmar_windows = decl::test_quilmar_windows;
namespace bdj = budget;

// Runs one load and copies what can be seen of it into a view of fixed size. The answer is 1 in
// every case; success is told by the fields read and loaded.
int32_t DataLoader(const test_quilmar_windows::LoaderRequest* request, test_quilmar_windows::LoaderView* out) {
    *out = {};
    // Noted before the drop and before the loader exists, so it tells the state the call found.
    out->cached = bdj::TheBdjDataCache().Find(request->budget) != nullptr ? 1 : 0;
    if (request->dropFirst != 0) bdj::TheBdjDataCache().Drop(request->budget);
    bdj::BudgetDataLoader loader(request->budget);
    // An export start of 0 means no range, and the end is then ignored.
    const bool read = request->exportStart != 0 ? loader.BdjRead(bdj::TDateRec::FromNum(request->exportStart),
                                                                 bdj::TDateRec::FromNum(request->exportEnd))
                                                : loader.BdjRead();
    out->read = read ? 1 : 0;
    // Tried even when the read failed; loaded also stays 0 when it was not asked for.
    if (request->loadAll != 0) out->loaded = loader.LoadAll() ? 1 : 0;
    if (const bdj::BdjCacheEntry* entry = loader.Entry(); entry != nullptr) {
        out->start = entry->start.GetDateNum();
        out->end = entry->end.GetDateNum();
        // Periods beyond the 64th are left out. The count moves on with the second store, so start
        // and end share a row.
        for (const bdj::TPeriod& period : entry->periods)
            if (out->periodCount < 64) {
                out->periods[out->periodCount][0] = period.start.GetDateNum();
                out->periods[out->periodCount++][1] = period.end.GetDateNum();
            }
    }
    const auto [factsBegin, factsEnd] = loader.FactRange(request->key);
    for (auto fact = factsBegin; fact != factsEnd; ++fact) {
        // Counts and sums every fact, while only the first 16 are copied: 20 facts give
        // factEntries 20 and factCount 16.
        ++out->factEntries;
        out->factTotal += fact->second.amount;
        if (out->factCount < 16)
            out->facts[out->factCount++] = {fact->second.periodStart, fact->second.line, fact->second.amount};
    }
    const auto [postingsBegin, postingsEnd] = loader.PostingRange(request->key);
    // Stops at 16, and nothing in the view shows that more followed.
    for (auto posting = postingsBegin; posting != postingsEnd && out->postingCount < 16; ++posting)
        out->postings[out->postingCount++] = {posting->second.periodStart, posting->second.bookmark};
    return 1;
}

// Answers 0 without calling the sink when the period columns cannot be built. After that the sums
// collected are handed over even if reading failed, so the answer has to be checked as well.
int32_t StoredRowSums(int32_t budget, int32_t structure, int32_t horizon, int32_t columnPeriod, uint16_t start,
                      test_quilmar_windows::RowSumSink* row, void* context) {
    bdj::TBdjData model(0, 0);
    // The period setup and the structure are in place before the columns are built.
    model.SetPeriodSetup(horizon, columnPeriod, start);
    bdj::SetCurrentBudgetStructure(structure);
    if (!model.BuildPeriodColumns(nullptr, 0, 1)) return 0;
    bdj::RowSums sums;
    bdj::CellTexts texts;
    std::unordered_set<uint32_t> adjusted;
    const bool read = model.ReadRows(budget, &sums, &texts, &adjusted, 0);
    for (const auto& [key, value] : sums) row(context, key.line, key.date, key.kind, value);
    return read ? 1 : 0;
}

// Hands over facts only after a successful read, but does so whatever LoadAll answers: a caller
// can receive facts and still get 0.
int32_t LoaderFacts(int32_t budget, test_quilmar_windows::FactSink* fact, void* context) {
    bdj::BudgetDataLoader loader(budget);
    if (!loader.BdjRead()) return 0;
    const int32_t loaded = loader.LoadAll() ? 1 : 0;
    const auto [begin, end] = loader.FactRange(0);
    // The sink gets the key stored with each entry, not the 0 the range was asked for.
    for (auto entry = begin; entry != end; ++entry)
        fact(context, entry->first, entry->second.periodStart, entry->second.line, entry->second.amount);
    return loaded;
}

}  // namespace velta::test_quilmar
