// The budget tree's threaded prescan beside the sequential walk on the same tree and input, in
// alternating pairs, on two CPUs (pinned when the machine has more): trees of 10^4, 10^5 and 10^6
// combinations over three levels with groups, link rules, kind-2 elements, stored rows and
// postings. One line per size with the median times, the median speed-up and the heap's peak.
#include <sched.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <random>

#include "bench_options.h"
#include "level_builder.h"
#include "paired_runs.h"
#include "peak_memory.h"
#include "prescan.h"
#include "tree_keys.h"
#include "velta/module.h"

// The tree engine carries the run time, whose reports name this record's module.
VELTA_MODULE_RECORD("BenchPrescan", "BENCH PRESCAN", "BNC", Direct)

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {};

namespace velta::bench {
namespace {

using namespace velta::budget;

constexpr int kPairs = 5;

// The first two CPUs the process may use, when it may use more.
void PinToTwoCpus() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 2) return;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    sched_setaffinity(0, sizeof two, &two);
}

// A level of `size` elements under `size / 10 + 1` groups two deep; every fifth element of kind 2.
FT::LevelMap MakeLevel(uint32_t size, uint32_t base) {
    LevelRecords records;
    const uint32_t groups = size / 10 + 1;
    AddLevelRowToTree({2, base + 1, 0, 0, "g", ""}, records);
    for (uint32_t group = 2; group <= groups; ++group)
        AddLevelRowToTree({2, base + group, base + 1, 0, "g", ""}, records);
    for (uint32_t element = 0; element < size; ++element)
        AddLevelRowToTree({1, base + 1000 + element, base + 1 + element % groups,
                           static_cast<uint8_t>(element % 5 == 0 ? 2 : 1), std::to_string(element), ""},
                          records);
    return BuildLevel(records, false);
}

struct Case {
    std::unique_ptr<FT::CFullTree> tree;
    PrescanInput input;
};

// Three levels whose product is `combinations`; rules between levels 0 and 2 admit three in four;
// one combination in ten has a stored row, one in twenty a fact and a posting.
void Build(Case& made, int64_t combinations, bool keepInput) {
    const uint32_t outer = combinations >= 1'000'000 ? 100 : 10;
    const auto middle = static_cast<uint32_t>(combinations / outer / 100);
    made.tree = std::make_unique<FT::CFullTree>();
    const uint32_t sizes[] = {outer, middle, 100};
    for (uint32_t level = 0; level < 3; ++level) made.tree->AddLevel(MakeLevel(sizes[level], level * 1'000'000));
    ElementRules rules;
    for (const auto& [ordinal, upper] : made.tree->Level(0))
        for (const auto& [lowerOrdinal, lower] : made.tree->Level(2))
            if ((upper.id + lower.id) % 4 != 0) rules[upper.id].Bit(lower.id).Assign(true);
    made.tree->AddLinkRule(LinkRuleKey(0, 2), rules);
    made.tree->OpenRoot();
    if (!keepInput) return;
    std::mt19937 random(7);
    made.input = {};
    made.input.accountLines = {1, 2};
    made.input.factColumns = {{{0, 1}, kPrescanFirstColumn + 1}, {{0, 2}, kPrescanFirstColumn + 2}};
    made.input.withPostings = true;
    for (const auto& [o0, a] : made.tree->Level(0))
        for (const auto& [o1, b] : made.tree->Level(1))
            for (const auto& [o2, c] : made.tree->Level(2)) {
                const uint32_t draw = random() % 20;
                if (draw > 1) continue;
                const uint32_t key = AncestryKey(AncestryKey(AncestryKey(0, a.ancestry), b.ancestry), c.ancestry);
                const uint32_t forward = ForwardKey(ForwardKey(ForwardKey(0, a.id), b.id), c.id);
                made.input.rows[key].push_back({kPrescanFirstColumn, 100 + draw});
                if (draw == 0) {
                    made.input.facts[forward].push_back({0, {{1, 5}, {2, 7}}});
                    made.input.postings.push_back({forward, 0, o2});
                }
            }
    std::sort(made.input.postings.begin(), made.input.postings.end(),
              [](const PostingEntry& x, const PostingEntry& y) { return x.forwardKey < y.forwardKey; });
}

struct Outcome {
    SumTally sums;
    PostingList postings;
    bool ran = false;
};

bool Same(const Outcome& a, const Outcome& b) {
    return a.sums.first == b.sums.first && a.sums.totals == b.sums.totals && a.sums.leafKeys == b.sums.leafKeys &&
           a.postings == b.postings;
}

void Run(int64_t combinations) {
    Case made;
    Build(made, combinations, true);
    PrescanSettings settings;
    settings.firstWait = settings.round = settings.poll = std::chrono::milliseconds(0);
    Outcome reference;
    PrescanSequential(*made.tree, made.input, reference.sums, reference.postings);
    // Each run's outcome is checked against the reference before the next run of its side clears it.
    int mismatches = 0;
    const auto fresh = [&](Outcome& outcome) {
        return [&] {
            if (outcome.ran && !Same(outcome, reference)) ++mismatches;
            Build(made, combinations, false);
            outcome = Outcome();
            outcome.ran = true;
        };
    };
    Outcome threaded;
    Outcome oracle;
    const Side threadedSide{
        fresh(threaded), [&] {
            Expect(PrescanThreaded(*made.tree, made.input, threaded.sums, threaded.postings, settings).threaded,
                   "the threads started");
        }};
    const Side oracleSide{fresh(oracle),
                          [&] { PrescanSequential(*made.tree, made.input, oracle.sums, oracle.postings); }};
    const PairResult result = RunPairs(threadedSide, oracleSide, kPairs);
    mismatches += Same(threaded, reference) ? 0 : 1;
    mismatches += Same(oracle, reference) ? 0 : 1;
    Expect(mismatches == 0, "every run's sums and postings equal the sequential walk's");
    fresh(threaded)();
    const int64_t peak =
        PeakGrowthKib([&] { PrescanThreaded(*made.tree, made.input, threaded.sums, threaded.postings, settings); });
    std::printf("prescan %lld oracle-ms %.1f threaded-ms %.1f speed-up %.2f peak-kib %lld\n",
                static_cast<long long>(combinations), result.rawMs, result.measuredMs, 1 / result.ratio,
                static_cast<long long>(peak));
    std::fflush(stdout);
}

}  // namespace
}  // namespace velta::bench

int main() {
    try {
        velta::bench::PinToTwoCpus();
        for (const int64_t combinations : {10'000, 100'000, 1'000'000}) velta::bench::Run(combinations);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
