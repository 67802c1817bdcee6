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

// A sequential walk hands its records to the collector in batches this large.
constexpr std::size_t kInlineBatch = 256;

// One walker's chains over its own level arrays; the records of claims held for the slices before
// its own go to `held`.
void WalkCombinations(const FT::CFullTree& tree, const FT::CFullTree::Slice& slice, unsigned sliceIndex,
                      PrescanShared& shared, RecordBatch& batch, std::vector<HeldRecord>& held, PostingList& postings) {
    LevelArray keys{};
    LevelArray forwardKeys{};
    LevelArray ids{};
    CCrcPrescanForm keyForm(keys);
    CCrcFPrescanForm forwardForm(forwardKeys);
    CRcdForm idForm(ids);
    CCrcPreScanPrw postingForm(tree, keys, forwardKeys, postings, shared);
    CCrcFactPreScanLast_Fast sumVisitor(ids, keys, forwardKeys, shared, sliceIndex, held);
    CBdjFTreeLinker::CPredicate predicate = tree.MakeLinkPredicate();
    predicate.SetIds(&ids);
    predicate.SetResultList(&batch);
    predicate.SetNext(&sumVisitor);
    FT::CFullTree::VisitorChain pre{&keyForm, &forwardForm, &idForm};
    if (shared.input.withPostings) pre.push_back(&postingForm);
    tree.WalkSlicePrePost(pre, {&predicate}, slice);
    batch.Flush();
}

// The held records whose claims stand, once every walker has ended.
void SendStandingRecords(const PrescanShared& shared, unsigned sliceIndex, const std::vector<HeldRecord>& held,
                         RecordBatch& batch) {
    for (const HeldRecord& record : held)
        if ((record.fact ? shared.factClaims : shared.rowClaims).Holds(record.key, sliceIndex)) batch.Put(record.item);
    batch.Flush();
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
        batch.clear();
    }
    bool failed = false;

private:
    PrescanCollector& collector_;
};

// The list the workers append to and the collector takes from. A worker wakes the collector only
// when it waits on an empty list.
class SharedList : public PrescanOutbox {
public:
    explicit SharedList(const PrescanHooks& hooks) : hooks_(hooks) {}
    void Append(std::vector<CPrescanItem>& batch) override {
        try {
            if (hooks_.workerAppends) hooks_.workerAppends();
            bool wake = false;
            {
                const std::lock_guard guard(lock);
                if (items.empty())
                    items.swap(batch);
                else
                    items.insert(items.end(), batch.begin(), batch.end());
                wake = collectorWaits;
            }
            if (wake) changed.notify_one();
        } catch (const std::bad_alloc&) {
            failed.store(true);
        }
        batch.clear();
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<CPrescanItem> items;
    bool collectorWaits = false;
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
    std::vector<CPrescanItem> taken;
    for (bool finished = false; !finished;) {
        if (hooks.collectorTakes) hooks.collectorTakes();
        {
            std::unique_lock lock(list.lock);
            list.collectorWaits = true;
            WaitFor(list.changed, lock, poll, [&] { return !list.items.empty() || list.done; });
            list.collectorWaits = false;
            // Done is set only after every worker has ended, so this take holds the last records.
            finished = list.done;
            // The emptied vector goes back to the list, so its room serves the next batches.
            taken.swap(list.items);
        }
        try {
            collector.Process(taken);
        } catch (const std::bad_alloc&) {
            list.failed.store(true);
        }
        taken.clear();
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
    RecordBatch batch(outbox, kInlineBatch);
    std::vector<HeldRecord> held;
    WalkCombinations(tree, tree.FullSlice(), 0, shared, batch, held, postings);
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
    std::vector<std::vector<HeldRecord>> held(slices.size());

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
            RecordBatch batch(list, settings.batch);
            WalkCombinations(tree, slices[index], index, shared, batch, held[index], slicePostings[index]);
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
        RecordBatch batch(list, settings.batch);
        for (unsigned index = 1; index < slices.size(); ++index) SendStandingRecords(shared, index, held[index], batch);
    }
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
