#include "prescan.h"

#include <atomic>
#include <condition_variable>
#include <iterator>
#include <latch>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "prescan_collector.h"
#include "prescan_visitors.h"

namespace velta::budget {

namespace {

// One walker's chains over its own level arrays.
void WalkCombinations(const FT::CFullTree& tree, const FT::CFullTree::Slice& slice, PrescanShared& shared,
                      PrescanOutbox& outbox, PostingList& postings) {
    LevelArray keys{};
    LevelArray forwardKeys{};
    LevelArray ids{};
    CCrcPrescanForm keyForm(keys);
    CCrcFPrescanForm forwardForm(forwardKeys);
    CRcdForm idForm(ids);
    CCrcPreScanPrw postingForm(tree, keys, forwardKeys, postings, shared);
    CCrcFactPreScanLast_Fast sumVisitor(ids, keys, forwardKeys, shared);
    CBdjFTreeLinker::CPredicate predicate = tree.MakeLinkPredicate();
    predicate.SetIds(&ids);
    predicate.SetResultList(&outbox);
    predicate.SetNext(&sumVisitor);
    FT::CFullTree::VisitorChain pre{&keyForm, &forwardForm, &idForm};
    if (shared.input.withPostings) pre.push_back(&postingForm);
    tree.WalkSlicePrePost(pre, {&predicate}, slice);
}

// The collector's work done as the records come.
class InlineOutbox : public PrescanOutbox {
public:
    explicit InlineOutbox(PrescanCollector& collector) : collector_(collector) {}
    void Append(std::vector<CPrescanItem>& batch) override {
        try {
            collector_.Process(batch);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
    }
    bool failed = false;

private:
    PrescanCollector& collector_;
};

// The list the workers append to and the collector takes from.
class SharedList : public PrescanOutbox {
public:
    explicit SharedList(const PrescanHooks& hooks) : hooks_(hooks) {}
    void Append(std::vector<CPrescanItem>& batch) override {
        try {
            if (hooks_.workerAppends) hooks_.workerAppends();
            {
                const std::lock_guard guard(lock);
                items.insert(items.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
            }
            changed.notify_one();
        } catch (const std::bad_alloc&) {
            failed.store(true);
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<CPrescanItem> items;
    bool done = false;
    std::atomic<bool> failed{false};

private:
    const PrescanHooks& hooks_;
};

template <class Predicate>
bool WaitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock, std::chrono::milliseconds time,
             Predicate predicate) {
    if (time.count() == 0) {
        condition.wait(lock, predicate);
        return true;
    }
    return condition.wait_for(lock, time, predicate);
}

void Collect(SharedList& list, PrescanCollector& collector, std::chrono::milliseconds poll, const PrescanHooks& hooks) {
    for (bool finished = false; !finished;) {
        if (hooks.collectorTakes) hooks.collectorTakes();
        std::vector<CPrescanItem> taken;
        {
            std::unique_lock lock(list.lock);
            WaitFor(list.changed, lock, poll, [&] { return !list.items.empty() || list.done; });
            // Done is set only after every worker has ended, so this take holds the last records.
            finished = list.done;
            taken.swap(list.items);
        }
        try {
            collector.Process(taken);
        } catch (const std::bad_alloc&) {
            list.failed.store(true);
        }
    }
    collector.Finish();
}

// The first level cut into contiguous parts, one per worker, so that the walkers' postings joined in
// slice order are the sequential walk's.
std::vector<FT::CFullTree::Slice> SplitFirstLevel(const FT::CFullTree& tree, unsigned workers) {
    const FT::CFullTree::Slice full = tree.FullSlice();
    const auto size = static_cast<std::size_t>(std::distance(full[0].first, full[0].second));
    const std::size_t parts = std::clamp<std::size_t>(workers, 1, std::max<std::size_t>(size, 1));
    std::vector<FT::CFullTree::Slice> slices;
    for (std::size_t part = 0; part < parts; ++part) {
        FT::CFullTree::Slice slice = full;
        slice[0].first = std::next(full[0].first, static_cast<std::ptrdiff_t>(size * part / parts));
        slice[0].second = std::next(full[0].first, static_cast<std::ptrdiff_t>(size * (part + 1) / parts));
        slices.push_back(std::move(slice));
    }
    return slices;
}

}  // namespace

PrescanOutcome PrescanSequential(FT::CFullTree& tree, const PrescanInput& input, PrescanSums& sums,
                                 PostingList& postings) {
    if (tree.IsPathEmpty()) return {};
    PrescanShared shared(input);
    PrescanCollector collector(tree, sums);
    InlineOutbox outbox(collector);
    WalkCombinations(tree, tree.FullSlice(), shared, outbox, postings);
    collector.Finish();
    return {true, outbox.failed, false};
}

PrescanOutcome PrescanThreaded(FT::CFullTree& tree, const PrescanInput& input, PrescanSums& sums, PostingList& postings,
                               const PrescanSettings& settings, const PrescanHooks& hooks) {
    if (tree.IsPathEmpty()) return {};
    const std::vector<FT::CFullTree::Slice> slices = SplitFirstLevel(tree, settings.workers);
    PrescanShared shared(input);
    PrescanCollector collector(tree, sums);
    SharedList list(hooks);
    std::vector<PostingList> slicePostings(slices.size());

    std::mutex endLock;
    std::condition_variable workerEnded;
    std::size_t running = slices.size();

    // Every thread waits behind the latch, so none has done anything when one cannot start.
    std::latch start(1);
    std::atomic<bool> abandon{false};
    std::vector<std::thread> threads;
    threads.reserve(slices.size() + 1);
    const auto launch = [&](unsigned index, std::function<void()> body) {
        if (hooks.threadStarts && !hooks.threadStarts(index)) return false;
        try {
            threads.emplace_back([&start, &abandon, body = std::move(body)] {
                start.wait();
                if (!abandon.load()) body();
            });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    };
    bool started = true;
    for (unsigned index = 0; index < slices.size() && started; ++index)
        started = launch(index, [&, index] {
            WalkCombinations(tree, slices[index], shared, list, slicePostings[index]);
            {
                const std::lock_guard guard(endLock);
                --running;
            }
            workerEnded.notify_all();
        });
    if (started)
        started = launch(static_cast<unsigned>(slices.size()), [&] { Collect(list, collector, settings.poll, hooks); });
    if (!started) {
        abandon.store(true);
        start.count_down();
        for (std::thread& thread : threads) thread.join();
        return PrescanSequential(tree, input, sums, postings);
    }
    start.count_down();

    {
        std::unique_lock lock(endLock);
        const auto ended = [&] { return running == 0; };
        if (!WaitFor(workerEnded, lock, settings.firstWait, ended)) {
            lock.unlock();
            if (settings.showWaitIndicator) settings.showWaitIndicator();
            lock.lock();
            while (!WaitFor(workerEnded, lock, settings.round, ended)) {
            }
        }
    }
    for (std::size_t worker = 0; worker < slices.size(); ++worker) threads[worker].join();
    {
        const std::lock_guard guard(list.lock);
        list.done = true;
    }
    list.changed.notify_one();
    if (hooks.doneSignalled) hooks.doneSignalled();
    threads.back().join();

    for (PostingList& part : slicePostings) postings.insert(postings.end(), part.begin(), part.end());
    return {true, list.failed.load(), true};
}

bool RebuildHiddenElements(FT::CFullTree& tree) {
    if (tree.LevelCount() == 0) return false;
    auto predicate = tree.MakeRebuildPredicate();
    if (!predicate) return false;
    LevelArray ids{};
    CRcdForm idForm(ids);
    predicate->SetIds(&ids);
    tree.WalkSlicePrePost({&idForm}, {&*predicate}, tree.DisplaySlice());
    return true;
}

}  // namespace velta::budget
