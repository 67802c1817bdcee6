// The prescan: a walk over every combination of the tree's levels that hides the elements found only
// in combinations the link rules forbid and sums the combinations' stored rows and facts into the data
// model. The threaded form cuts the first level into slices that the workers take in turn and merges
// their records on a collector thread; the sequential form does the collector's work inline and gives
// the same result. It is the oracle of the threaded form and its road when a thread cannot start.
//
// Invariants (modules/budget/README.md, "The prescan"):
// - No prescan thread calls the host or the run time. Everything a worker reads (PrescanInput) is
//   plain data made on the window thread before the threads start.
// - Workers only read: the tree's levels, its link rules and the input. The collector alone writes
//   the tree's hidden elements and the data model's sums. The window thread touches neither until
//   the collector has ended, and reports a failed append itself (PrescanOutcome::appendFailed).
// - Each stored row and fact key is summed once, by the combination the sequential walk meets first:
//   the lowest slice that reaches a key claims it, and a claim made while an earlier slice still runs
//   is held until every slice before it has ended. The slices' postings are joined in slice order.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "full_tree.h"
#include "prescan_data.h"

namespace velta::budget {

constexpr char kAppendFailedText[] = "Не удалось добавить запись.\nВозможно недостаточно ресурсов.";
constexpr char kAppendFailedTitle[] = "Ошибка";

struct PrescanSettings {
    // How long the window thread waits before it shows the wait indicator, then how long each further
    // wait is, and how often the collector looks at the shared list; 0 waits without a time-out.
    std::chrono::milliseconds firstWait{1000};
    std::chrono::milliseconds round{1000};
    std::chrono::milliseconds poll{10};
    unsigned workers = 2;
    // Records a worker gathers before it hands them to the collector: one lock for many records.
    std::size_t batch = 4096;
    // Called on the window thread when the first wait ends before the workers do.
    std::function<void()> showWaitIndicator;
};

// Points where a test holds a thread back or makes a step fail.
struct PrescanHooks {
    // Before each thread starts (workers 0, 1, ..., then the collector); false: it cannot start.
    std::function<bool(unsigned thread)> threadStarts;
    // Before each batch's append to the shared list, on a worker; what it throws fails that append.
    std::function<void()> workerAppends;
    // On the collector, before each take of the shared list.
    std::function<void()> collectorTakes;
    // On the window thread, right after the done flag is set.
    std::function<void()> doneSignalled;
};

struct PrescanOutcome {
    // False when no level is open: nothing ran.
    bool ran = false;
    // Some record could not be appended; the caller reports kAppendFailedText under kAppendFailedTitle.
    bool appendFailed = false;
    // False when the walk ran sequentially.
    bool threaded = false;
};

PrescanOutcome PrescanSequential(FT::CFullTree& tree, const PrescanInput& input, PrescanSums& sums,
                                 PostingList& postings);
PrescanOutcome PrescanThreaded(FT::CFullTree& tree, const PrescanInput& input, PrescanSums& sums, PostingList& postings,
                               const PrescanSettings& settings = {}, const PrescanHooks& hooks = {});

// After the level order changed (and the linker was saved and reset): derives the hidden elements in
// the new order from the newest snapshot; false without a snapshot or a level.
bool RebuildHiddenElements(FT::CFullTree& tree);

}  // namespace velta::budget
