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

// A constant of the threaded walk: each worker takes this many slices on average, so that a worker
// held back by the machine leaves more slices to the others and few records wait for a slice's end.
constexpr unsigned kSlicesPerWorker = 8;

// One slice walked by the chains over the walker's own level arrays; the records of claims held for
// the slices before it go to `held`.
void WalkCombinations(const FT::CFullTree& tree, const FT::CFullTree::Slice& slice, unsigned sliceIndex,
                      PrescanShared& shared, RecordBatch& batch, HeldRecords& held, PostingList& postings) {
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
}

// Ends the slice and sends the held records whose claims stand, of every slice decided by its end;
// their room is given back.
void EndSlice(PrescanShared& shared, unsigned sliceIndex, std::vector<HeldRecords>& held, RecordBatch& batch) {
    const auto [first, last] = shared.progress.End(sliceIndex);
    CPrescanItem item;
    for (unsigned decided = first; decided < last; ++decided) {
        std::size_t at = 0;
        for (const HeldRecords::Claim& claim : held[decided].claims) {
            at = UnpackRecord(held[decided].records, at, item);
            const bool stands =
                claim.fact ? shared.factClaims.Holds(claim.key, decided) : shared.rowClaims.Holds(claim.key, decided);
            if (stands) batch.Put(item);
        }
        held[decided] = {};
    }
}

// The collector's work done as the records come.
class InlineOutbox : public PrescanOutbox {
public:
    explicit InlineOutbox(PrescanCollector& collector) : collector_(collector) {}
    void Append(PackedRecords& batch) override {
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

// The batches the workers hand over and the collector takes, and the emptied ones the collector
// gives back for the workers to fill again, so that no record is copied and, after the first rounds,
// no batch allocates. A worker wakes the collector only when it waits.
class SharedList : public PrescanOutbox {
public:
    using Batches = std::vector<PackedRecords>;
    explicit SharedList(const PrescanHooks& hooks) : hooks_(hooks) {}
    void Append(PackedRecords& batch) override {
        try {
            if (hooks_.workerAppends) hooks_.workerAppends();
            bool wake = false;
            {
                const std::lock_guard guard(lock);
                full.push_back(std::move(batch));
                batch.clear();
                if (!emptied.empty()) {
                    batch.swap(emptied.back());
                    emptied.pop_back();
                }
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
    Batches full;
    Batches emptied;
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
    SharedList::Batches taken;
    for (bool finished = false; !finished;) {
        if (hooks.collectorTakes) hooks.collectorTakes();
        {
            std::unique_lock lock(list.lock);
            for (PackedRecords& batch : taken) list.emptied.push_back(std::move(batch));
            taken.clear();
            list.collectorWaits = true;
            WaitFor(list.changed, lock, poll, [&] { return !list.full.empty() || list.done; });
            list.collectorWaits = false;
            // Done is set only after every worker has ended, so this take holds the last records.
            finished = list.done;
            taken.swap(list.full);
        }
        for (PackedRecords& batch : taken) {
            try {
                collector.Process(batch);
            } catch (const std::bad_alloc&) {
                list.failed.store(true);
            }
            batch.clear();
        }
    }
    collector.Finish();
}

// The first level cut into contiguous parts, so that the parts' postings joined in order are the
// sequential walk's.
std::vector<FT::CFullTree::Slice> SplitFirstLevel(const FT::CFullTree& tree, std::size_t parts) {
    const FT::CFullTree::Slice full = tree.FullSlice();
    const auto size = static_cast<std::size_t>(std::distance(full[0].first, full[0].second));
    parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(size, 1));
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
    PrescanShared shared(input, 1);
    PrescanCollector collector(tree, sums);
    InlineOutbox outbox(collector);
    RecordBatch batch(outbox, kInlineBatch);
    std::vector<HeldRecords> held(1);
    WalkCombinations(tree, tree.FullSlice(), 0, shared, batch, held[0], postings);
    EndSlice(shared, 0, held, batch);
    batch.Flush();
    collector.Finish();
    return {true, outbox.failed, false};
}

PrescanOutcome PrescanThreaded(FT::CFullTree& tree, const PrescanInput& input, PrescanSums& sums, PostingList& postings,
                               const PrescanSettings& settings, const PrescanHooks& hooks) {
    if (tree.IsPathEmpty()) return {};
    const unsigned wanted = std::max(settings.workers, 1U);
    const std::vector<FT::CFullTree::Slice> slices = SplitFirstLevel(tree, std::size_t{wanted} * kSlicesPerWorker);
    const auto workers = static_cast<unsigned>(std::min<std::size_t>(wanted, slices.size()));
    PrescanShared shared(input, slices.size());
    PrescanCollector collector(tree, sums);
    SharedList list(hooks);
    std::vector<PostingList> slicePostings(slices.size());
    std::vector<HeldRecords> held(slices.size());
    std::atomic<unsigned> nextSlice{0};

    std::mutex endLock;
    std::condition_variable workerEnded;
    unsigned running = workers;

    // Every thread waits behind the latch, so none has done anything when one cannot start.
    std::latch start(1);
    std::atomic<bool> abandon{false};
    std::vector<std::thread> threads;
    threads.reserve(workers + 1U);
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
    for (unsigned index = 0; index < workers && started; ++index)
        started = launch(index, [&] {
            RecordBatch batch(list, settings.batch);
            for (unsigned slice = nextSlice.fetch_add(1); slice < slices.size(); slice = nextSlice.fetch_add(1)) {
                WalkCombinations(tree, slices[slice], slice, shared, batch, held[slice], slicePostings[slice]);
                EndSlice(shared, slice, held, batch);
            }
            batch.Flush();
            {
                const std::lock_guard guard(endLock);
                --running;
            }
            workerEnded.notify_all();
        });
    if (started) started = launch(workers, [&] { Collect(list, collector, settings.poll, hooks); });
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
    for (unsigned worker = 0; worker < workers; ++worker) threads[worker].join();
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
