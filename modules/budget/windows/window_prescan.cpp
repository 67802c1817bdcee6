// The full-budget window's prescan: the stored rows it read and the budget's facts and postings, made
// plain before the prescan's threads start, summed into the window's data model and tree.
#include <exception>

#include "column_tables.h"
#include "full_bdj.h"
#include "host_procedures.h"
#include "loaded_links.h"
#include "period_layout.h"
#include "prescan.h"
#include "velta/boxes.h"

namespace velta::budget {

namespace {

constexpr char kPreparingData[] = "Подготовка данных...";

// The data model as the prescan's collector fills it.
class ModelSums final : public PrescanSums {
public:
    explicit ModelSums(TBdjData& data) : data_(data) {}
    void AddSum(uint32_t column, uint32_t rowKey, int64_t amount, int32_t put) override {
        data_.AddSum(column, rowKey, amount, put);
    }
    void AddTotal(uint32_t column, int64_t amount, int32_t put) override { data_.AddSumLocked(column, amount, put, 0); }
    void AddLeafKey(uint32_t key) override { data_.AddLeafKeyLocked(key); }

private:
    TBdjData& data_;
};

RowIndex IndexRows(TBdjData& data, const RowSums& rows) {
    RowIndex index;
    for (const auto& [key, amount] : rows) {
        const uint32_t column =
            key.kind == kColumnBalance ? TBdjData::kFirstColumnId : data.First().FindColumn(key.date, key.kind);
        if (column != 0) index[static_cast<uint32_t>(key.line)].push_back({column, amount});
    }
    return index;
}

}  // namespace

// Kept behind a pointer in the window, so that the class needs only this type's name.
struct WindowPrescan {
    PostingList postings;
    PrescanSettings settings;
    PrescanHooks hooks;
};

CFullBdj::PrescanHolder::PrescanHolder() : state(std::make_unique<WindowPrescan>()) {}
// Defaulted here, where WindowPrescan is complete, because unique_ptr must see the whole type to
// delete it.
CFullBdj::PrescanHolder::~PrescanHolder() = default;

PrescanSettings& CFullBdj::PrescanOptions() { return prescan_.state->settings; }
PrescanHooks& CFullBdj::PrescanHookPoints() { return prescan_.state->hooks; }
PostingList& CFullBdj::PostingsOfLines() { return prescan_.state->postings; }

bool CFullBdj::LoadControlledLinks(PrescanInput& input) {
    // Whatever the loaders meet, the prescan goes on without postings.
    try {
        LoadedLinks links;
        // Leaving at this point keeps the postings and facts of the previous run, as both are
        // cleared only after the links have loaded.
        if (!LoadBudgetLinks(budget_, links)) return false;
        prescan_.state->postings.clear();
        data_.ClearFacts();
        for (const FactSource& source : FactSources(structure_)) input.accountLines.push_back(source.number);
        const ColumnTables& tables = ModuleColumnTables();
        for (const LinkedFact& fact : links.facts) {
            auto& entries = input.facts[fact.key];
            // Only neighbouring facts of a key share an entry: periods 1, 1, 2 give two entries,
            // while 1, 2, 1 give three. Within an entry, amounts of the same line add up.
            if (entries.empty() || entries.back().period != fact.period) entries.push_back({fact.period, {}});
            entries.back().amountByLine[fact.line] += fact.amount;
            // A fact without a column of its own keeps its amount in `facts` and merely gets no
            // factColumns entry.
            const auto column = tables.ids.find({fact.period, kColumnFact, fact.line});
            if (column != tables.ids.end()) input.factColumns[{fact.period, fact.line}] = column->second;
        }
        for (const LinkedPosting& posting : links.postings)
            input.postings.push_back({posting.key, posting.period, static_cast<uint32_t>(posting.bookmark)});
        return true;
    } catch (const std::exception&) {
        // The answer becomes the input's withPostings, so a failure while loading turns the
        // postings off and does not stop the prescan.
        return false;
    }
}

// An empty tree path answers false before anything is read or summed. Otherwise the stored rows
// are indexed, links are loaded if quickView_ is set, and the answer tells whether the prescan
// ran.
bool CFullBdj::PrescanThreaded(const RowSums& rows, int32_t /*slices*/) {
    if (tree_.IsPathEmpty()) return false;
    PrescanInput input;
    input.rows = IndexRows(data_, rows);
    if (quickView_ != 0) input.withPostings = LoadControlledLinks(input);
    ModelSums sums(data_);
    // The window's thread shows the indicator while the walk outlasts the first wait, and closes it.
    PrescanSettings settings = prescan_.state->settings;
    bool waiting = false;
    // The hook is replaced in a copy of the settings. It calls the window's own hook from the
    // stored settings, so writing it back there would make it call itself. It captures `waiting`
    // by reference and must not outlive this call.
    settings.showWaitIndicator = [this, &waiting] {
        StartCoffee(kPreparingData);
        waiting = true;
        if (prescan_.state->settings.showWaitIndicator) prescan_.state->settings.showWaitIndicator();
    };
    const PrescanOutcome outcome =
        budget::PrescanThreaded(tree_, input, sums, prescan_.state->postings, settings, prescan_.state->hooks);
    // Closes the indicator only if the hook opened it; a quick walk never does.
    if (waiting) FinishCoffee();
    // The message waits until the indicator is closed. A failed append is reported but does not
    // change the answer.
    if (outcome.appendFailed) rt::XMessBoxStr(kAppendFailedTitle, kAppendFailedText, 0, 0);
    return outcome.ran;
}

}  // namespace velta::budget
