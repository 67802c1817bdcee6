// The prescan on hand-computed trees, and the threaded prescan against the sequential walk on seeded
// random trees with the threads' interleavings forced through hooks.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "level_builder.h"
#include "prescan.h"
#include "tree_keys.h"

namespace velta::budget {
namespace {

// An element of a level: id, owner group (0 for none), kind.
struct Element {
    uint32_t id;
    // In LevelRows the owner is the id of a group of the same level. A group's own owner works the
    // same way, so groups can nest.
    uint32_t owner = 0;
    uint8_t kind = 0;
};
// A level: its elements and its groups (id, owner).
struct LevelRows {
    std::vector<Element> elements{};
    std::vector<std::pair<uint32_t, uint32_t>> groups{};
};

// Each level gets its own LevelRecords, so the same group ids can be used again on the next level.
// Groups are handed over before the elements that name them as owner. The ASSERTs leave only this
// helper: a caller goes on after a failure, though the test is marked failed. The root is opened
// once, after the last level, so callers get a tree that is ready to be walked.
void AddLevels(FT::CFullTree& tree, const std::vector<LevelRows>& levels) {
    for (const LevelRows& rows : levels) {
        LevelRecords records;
        // The first field tells the two kinds of row apart: 2 for a group, 1 for an element.
        for (const auto& [id, owner] : rows.groups)
            AddLevelRowToTree({2, id, owner, 0, "g" + std::to_string(id), ""}, records);
        for (const Element& element : rows.elements)
            AddLevelRowToTree({1, element.id, element.owner, element.kind, std::to_string(element.id), ""}, records);
        ASSERT_TRUE(tree.AddLevel(BuildLevel(records, false)));
    }
    ASSERT_TRUE(tree.OpenRoot());
}

// Hidden elements are kept under the prefix key of the path above them. Elements of the top level
// stand under key 0, and those below element 1 under Prefix({1}).
uint32_t Prefix(std::vector<uint32_t> ids) { return PrefixKey(ids); }

// The ancestry key of a path of elements without groups.
uint32_t KeyOf(std::vector<uint32_t> ids) {
    uint32_t key = 0;
    // The fold runs from the top level down, so the order of ids matters. Each step passes a list
    // of one id. An element inside a group has a longer ancestry, so its key must be taken from
    // the tree, as MakeRandomCase does.
    for (const uint32_t id : ids) key = AncestryKey(key, {id});
    return key;
}

// The forward key folds bare ids and leaves groups out. Facts and postings are looked up by it,
// while stored rows and sums go by the ancestry key.
uint32_t ForwardOf(std::vector<uint32_t> ids) {
    uint32_t key = 0;
    for (const uint32_t id : ids) key = ForwardKey(key, id);
    return key;
}

// The hidden ids per prefix key.
std::map<uint32_t, std::set<uint32_t>> Hidden(const FT::CFullTree& tree) {
    // Each bit set is turned back into ids: the id is the block number times kBlockBits plus the
    // bit. A key whose set has no bit on gets no entry, so a set left empty and a set never made
    // compare as equal.
    std::map<uint32_t, std::set<uint32_t>> hidden;
    for (const auto& [key, set] : tree.HiddenElements())
        for (const auto& [block, bits] : set.Blocks())
            for (uint32_t bit = 0; bit < CodeBitSet::kBlockBits; ++bit)
                if (set.Test(block * CodeBitSet::kBlockBits + bit))
                    hidden[key].insert(block * CodeBitSet::kBlockBits + bit);
    return hidden;
}

struct Result {
    std::map<uint32_t, std::set<uint32_t>> hidden;
    SumTally sums;
    PostingList postings;
    PrescanOutcome outcome;
};

// Builds a new tree, applies the rules once the levels are in and the root is open, walks it, then
// reads the hidden ids out before the tree goes. The default for rules is an empty std::function,
// which would throw if called, hence the check.
Result RunSequential(const std::vector<LevelRows>& levels, const PrescanInput& input,
                     const std::function<void(FT::CFullTree&)>& rules = {}) {
    Result result;
    FT::CFullTree tree;
    AddLevels(tree, levels);
    if (rules) rules(tree);
    result.outcome = PrescanSequential(tree, input, result.sums, result.postings);
    result.hidden = Hidden(tree);
    return result;
}

TEST(BudgetPrescan, AOneLevelTreePassesEveryCombinationUnderKeyZero) {
    PrescanInput input;
    input.rows[KeyOf({1})] = {{kPrescanFirstColumn, 500}};
    const Result result = RunSequential({{{{1}, {2}}}}, input);
    EXPECT_TRUE(result.outcome.ran);
    EXPECT_TRUE(result.hidden.empty());
    // The only level is also the leaf level, so the 500 appears at its own line and in the column
    // total, with no line above it. Element 2 has no stored row and leaves no trace.
    EXPECT_EQ(result.sums.first,
              (std::map<std::pair<uint32_t, uint32_t>, int64_t>{{{kPrescanFirstColumn, KeyOf({1})}, 500}}));
    EXPECT_EQ(result.sums.totals, (std::map<uint32_t, int64_t>{{kPrescanFirstColumn, 500}}));
}

TEST(BudgetPrescan, OnlyElementsMetInForbiddenCombinationsAloneAreHidden) {
    // Level 0 holds 1 and 2, level 1 holds 10 and 11. Element 1 admits only 99, so both its
    // combinations are forbidden; element 2 admits 10 only, so (2, 11) is forbidden but 2 stays.
    const Result result = RunSequential({{{{1}, {2}}}, {{{10}, {11}}}}, {}, [](FT::CFullTree& tree) {
        ElementRules rules;
        // Rules map an element of the upper level to the ids it admits on the lower one. The lower
        // level holds no 99, so nothing there suits element 1.
        rules[1].Bit(99).Assign(true);
        rules[2].Bit(10).Assign(true);
        tree.AddLinkRule(LinkRuleKey(0, 1), rules);
    });
    // Of four combinations only (2, 10) passes. That keeps 2 visible under key 0 and 10 visible
    // under 2, while 1 is hidden at the top and both its children are hidden under it.
    const std::map<uint32_t, std::set<uint32_t>> expected = {{0, {1}}, {Prefix({1}), {10, 11}}, {Prefix({2}), {11}}};
    EXPECT_EQ(result.hidden, expected);
    EXPECT_TRUE(result.sums.first.empty()) << "combinations without postings add nothing";
    EXPECT_TRUE(result.sums.leafKeys.empty());
}

TEST(BudgetPrescan, AnUpperElementWithoutRulesPassesAndAnEmptyRuleSetAppliesNot) {
    const Result result = RunSequential({{{{1}, {2}, {3}}}, {{{10}}}}, {}, [](FT::CFullTree& tree) {
        ElementRules rules;
        rules[1].Bit(11).Assign(true);
        rules[3];  // an element with an empty set admits everything
        tree.AddLinkRule(LinkRuleKey(0, 1), rules);
    });
    // Element 1 admits only 11, which the level lacks, so (1, 10) falls. Element 2 has no entry
    // and element 3 an empty one, and both keep 10.
    EXPECT_EQ(result.hidden, (std::map<uint32_t, std::set<uint32_t>>{{0, {1}}, {Prefix({1}), {10}}}));
}

TEST(BudgetPrescan, AKindTwoLeafAddsAtItsLineAndSubtractsAboveAndFromTheTotal) {
    PrescanInput input;
    input.rows[KeyOf({1, 10})] = {{kPrescanFirstColumn, 70}};
    // The two leaves use different columns so that their amounts cannot net out in the line of
    // element 1 or in the total.
    input.rows[KeyOf({1, 11})] = {{kPrescanFirstColumn + 1, 5}};
    const Result result = RunSequential({{{{1}}}, {{{10, 0, 2}, {11}}}}, input);
    // The 70 of the kind 2 leaf stands as 70 at its own key and as -70 at KeyOf({1}). The 5 of the
    // other leaf keeps its sign on both lines.
    const std::map<std::pair<uint32_t, uint32_t>, int64_t> expected = {{{kPrescanFirstColumn, KeyOf({1, 10})}, 70},
                                                                       {{kPrescanFirstColumn, KeyOf({1})}, -70},
                                                                       {{kPrescanFirstColumn + 1, KeyOf({1, 11})}, 5},
                                                                       {{kPrescanFirstColumn + 1, KeyOf({1})}, 5}};
    EXPECT_EQ(result.sums.first, expected);
    EXPECT_EQ(result.sums.totals,
              (std::map<uint32_t, int64_t>{{kPrescanFirstColumn, -70}, {kPrescanFirstColumn + 1, 5}}));
    EXPECT_EQ(result.sums.leafKeys, (std::unordered_set<uint32_t>{KeyOf({1, 10}), KeyOf({1, 11})}));
}

TEST(BudgetPrescan, AStoredRowIsSummedOnceThoughTwoCombinationsReachItsKey) {
    // Element 10 twice in its level: two combinations with one ancestry key.
    PrescanInput input;
    input.rows[KeyOf({1, 10})] = {{kPrescanFirstColumn, 8}};
    const Result result = RunSequential({{{{1}}}, {{{10}, {10}}}}, input);
    // Adding the row once per combination would give 16 here and in the total.
    EXPECT_EQ(result.sums.first.at({kPrescanFirstColumn, KeyOf({1, 10})}), 8);
    EXPECT_EQ(result.sums.totals.at(kPrescanFirstColumn), 8);
}

TEST(BudgetPrescan, FactsGoToTheColumnsOfTheirLinesAndAKeyWithoutEntriesAddsNothing) {
    constexpr uint16_t kPeriod = 300;
    constexpr uint32_t kLineOneColumn = kPrescanFirstColumn + 4;
    PrescanInput input;
    input.accountLines = {1, 2, 3};
    input.factColumns = {{{kPeriod, 1}, kLineOneColumn}, {{kPeriod, 2}, kLineOneColumn + 1}};
    input.facts[ForwardOf({1, 10})] = {FactEntry{kPeriod, {{1, 40}, {3, 99}}}};
    // This key is present but its list of entries is empty, which must not make (1, 11) a leaf
    // key.
    input.facts[ForwardOf({1, 11})] = {};
    input.withPostings = true;
    // The last posting has period 1, for which there is no fact column. It is still expected in
    // the result, because postings are matched by forward key and not by column.
    input.postings = {{ForwardOf({1, 10}), kPeriod, 7}, {ForwardOf({1, 10}), kPeriod, 8}, {ForwardOf({1, 11}), 1, 9}};
    // Forward keys are hashes, so the order in which the postings are written above says nothing
    // about the order of their keys.
    std::sort(input.postings.begin(), input.postings.end(),
              [](const PostingEntry& a, const PostingEntry& b) { return a.forwardKey < b.forwardKey; });
    const Result result = RunSequential({{{{1}}}, {{{10}, {11}}}}, input);
    // Line 3 has no column; line 2 has one but no amount: it marks, adds nothing.
    const std::map<std::pair<uint32_t, uint32_t>, int64_t> expected = {{{kLineOneColumn, KeyOf({1, 10})}, 40},
                                                                       {{kLineOneColumn, KeyOf({1})}, 40}};
    EXPECT_EQ(result.sums.first, expected);
    EXPECT_EQ(result.sums.leafKeys, (std::unordered_set<uint32_t>{KeyOf({1, 10})}));
    PostingList expectedPostings = {{{ForwardOf({1, 10}), kPeriod, 7}, KeyOf({1, 10})},
                                    {{ForwardOf({1, 10}), kPeriod, 8}, KeyOf({1, 10})},
                                    {{ForwardOf({1, 11}), 1, 9}, KeyOf({1, 11})}};
    // Both lists are put in order of ancestry key, so this test does not fix the order in which
    // the walk reaches the combinations.
    std::sort(expectedPostings.begin(), expectedPostings.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    PostingList postings = result.postings;
    std::sort(postings.begin(), postings.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(postings, expectedPostings);
}

TEST(BudgetPrescan, NothingRunsWithoutAnOpenLevel) {
    // The tree has no levels and OpenRoot was never called. Both walks must report that they did
    // not run.
    FT::CFullTree tree;
    SumTally sums;
    PostingList postings;
    EXPECT_FALSE(PrescanSequential(tree, {}, sums, postings).ran);
    EXPECT_FALSE(PrescanThreaded(tree, {}, sums, postings).ran);
}

TEST(BudgetPrescan, ARelinkDerivesTheHiddenElementsInTheNewOrder) {
    // (1, 10) is hidden, and element 2 with all its combinations. Shown with level 1 first, 10 has
    // nothing visible under it and is hidden itself; under 11 only 2 is.
    FT::CFullTree tree;
    AddLevels(tree, {{{{1}, {2}}}, {{{10}, {11}}}});
    EXPECT_FALSE(RebuildHiddenElements(tree)) << "no snapshot";
    // A mark names the prefix key of the path above and the id hidden there. The first hides 10
    // under element 1 only, the second hides 2 at the top and with it (2, 10) and (2, 11).
    tree.MarkExcluded(Prefix({1}), 10, true);
    tree.MarkExcluded(0, 2, true);
    tree.ClearPath();
    // The snapshot is taken after the marks and before Reset, and the new level order is set
    // before the rebuild, which derives its result from that snapshot.
    tree.SaveState();
    tree.Reset();
    tree.SetLevelOrder({{0, 1}, {1, 0}});
    ASSERT_TRUE(RebuildHiddenElements(tree));
    // Only (1, 11) was visible before the swap. In the new order 10 therefore loses both 1 and 2
    // and is hidden itself, while 11 keeps 1.
    const std::map<uint32_t, std::set<uint32_t>> expected = {{0, {10}}, {Prefix({10}), {1, 2}}, {Prefix({11}), {2}}};
    EXPECT_EQ(Hidden(tree), expected);
}

// A random tree with its input: 1 to 6 levels, groups, rules, kind-2 elements, rows, facts, postings.
struct RandomCase {
    std::vector<LevelRows> levels;
    // Upper level, lower level, and the rules between them.
    std::vector<std::tuple<uint32_t, uint32_t, ElementRules>> rules;
    PrescanInput input;
};

// The seed alone decides the case. The output of mt19937 is fixed by the standard and is reduced
// with a plain modulo, not with a library distribution whose results may differ, so a seed named
// in a failure gives the same tree on another platform.
RandomCase MakeRandomCase(uint32_t seed) {
    std::mt19937 random(seed);
    // The bound must not be 0. Callers see to that: each level has at least one element, and a
    // group is drawn only when the level has groups.
    const auto below = [&](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
    RandomCase made;
    const uint32_t levelCount = 1 + below(6);
    std::vector<std::vector<uint32_t>> ids(levelCount);
    for (uint32_t level = 0; level < levelCount; ++level) {
        LevelRows rows;
        const uint32_t groups = below(3);
        for (uint32_t group = 1; group <= groups; ++group) rows.groups.emplace_back(1000 + group, group > 1 ? 1001 : 0);
        // The cap falls as the tree deepens, to keep the number of combinations low: at most 5^4 =
        // 625 with four levels and 3^6 = 729 with six, where five elements on six levels would
        // give 15625.
        const uint32_t elements = 1 + below(levelCount > 4 ? 3 : 5);
        for (uint32_t element = 0; element < elements; ++element) {
            // Elements at even positions get ids 1 to 40, those at odd positions 201 to 240, so a
            // repeat within a level needs two positions of the same parity.
            const uint32_t id = 1 + below(40) + (element % 2 == 0 ? 0 : 200);  // repeats now and then
            rows.elements.push_back({id, groups > 0 && below(2) == 0 ? 1000 + 1 + below(groups) : 0,
                                     static_cast<uint8_t>(below(3) == 0 ? 2 : 1)});
            ids[level].push_back(id);
        }
        made.levels.push_back(rows);
    }
    // Any two levels may be linked, not only neighbours, and about half of the pairs get no rules.
    for (uint32_t upper = 0; upper < levelCount; ++upper)
        for (uint32_t lower = upper + 1; lower < levelCount; ++lower) {
            if (below(2) == 0) continue;
            // An upper element gets an entry only when at least one id is admitted for it. One
            // that draws none has no rules at all, so it passes everything instead of being
            // forbidden everywhere.
            ElementRules rules;
            for (const uint32_t id : ids[upper])
                for (const uint32_t admitted : ids[lower])
                    if (below(3) != 0) rules[id].Bit(admitted).Assign(true);
            made.rules.emplace_back(upper, lower, rules);
        }
    // Rows and facts under keys of random paths (groups fold into the keys, so the tree computes them).
    FT::CFullTree tree;
    AddLevels(tree, made.levels);
    std::vector<uint32_t> keys(levelCount);
    std::vector<uint32_t> forward(levelCount);
    for (int path = 0; path < 12; ++path) {
        uint32_t key = 0;
        uint32_t forwardKey = 0;
        for (uint32_t level = 0; level < levelCount; ++level) {
            const FT::LevelMap& map = tree.Level(level);
            // The path is picked without regard to the rules, so some amounts may lie on forbidden
            // combinations.
            const TFullBdjRec& element = std::next(map.begin(), below(static_cast<uint32_t>(map.size())))->second;
            key = AncestryKey(key, element.ancestry);
            forwardKey = ForwardKey(forwardKey, element.id);
        }
        // Amounts run from -300 to 699 over three columns. Two paths with the same key add to one
        // list.
        made.input.rows[key].push_back({kPrescanFirstColumn + below(3), static_cast<int64_t>(below(1000)) - 300});
        if (below(2) == 0)
            made.input.facts[forwardKey].push_back({static_cast<uint16_t>(below(2)), {{1, below(500)}, {2, below(9)}}});
        made.input.postings.push_back({forwardKey, 0, static_cast<uint32_t>(path)});
    }
    made.input.accountLines = {1, 2};
    made.input.factColumns = {{{0, 1}, kPrescanFirstColumn + 10}, {{1, 2}, kPrescanFirstColumn + 11}};
    made.input.withPostings = true;
    // The stable sort keeps postings that share a key in the order of their paths.
    std::stable_sort(made.input.postings.begin(), made.input.postings.end(),
                     [](const PostingEntry& a, const PostingEntry& b) { return a.forwardKey < b.forwardKey; });
    return made;
}

// Each run builds its own tree, because the walk writes hidden elements into it; the case itself
// is only read and can serve many runs. Settings and hooks have an effect only on the threaded
// walk.
Result RunCase(const RandomCase& made, bool threaded, const PrescanSettings& settings = {},
               const PrescanHooks& hooks = {}) {
    Result result;
    FT::CFullTree tree;
    AddLevels(tree, made.levels);
    for (const auto& [upper, lower, rules] : made.rules) tree.AddLinkRule(LinkRuleKey(upper, lower), rules);
    result.outcome = threaded ? PrescanThreaded(tree, made.input, result.sums, result.postings, settings, hooks)
                              : PrescanSequential(tree, made.input, result.sums, result.postings);
    result.hidden = Hidden(tree);
    return result;
}

// Postings are compared in order, so the threaded walk must also list them in the sequence of the
// sequential one. The outcome is left out, since its threaded flag differs by design.
void ExpectSame(const Result& threaded, const Result& sequential, const std::string& what) {
    EXPECT_EQ(threaded.hidden, sequential.hidden) << what;
    EXPECT_EQ(threaded.sums.first, sequential.sums.first) << what;
    EXPECT_EQ(threaded.sums.totals, sequential.sums.totals) << what;
    EXPECT_EQ(threaded.sums.leafKeys, sequential.sums.leafKeys) << what;
    EXPECT_EQ(threaded.postings, sequential.postings) << what;
}

PrescanSettings NoWaits(unsigned workers) {
    PrescanSettings settings;
    // With no waiting of its own, the walk's timing is left to the scheduler and the hooks, and
    // hundreds of runs stay quick.
    settings.firstWait = settings.round = settings.poll = std::chrono::milliseconds(0);
    settings.workers = workers;
    // A record a batch, so that the hooks see every hand-over.
    settings.batch = 1;
    return settings;
}

// Interleavings the scheduler seldom gives: the collector held back while the list grows, and the
// collector taking every record at once as done is signalled.
struct Interleaving {
    const char* name;
    bool holdUntilManyAppends;
    bool holdUntilDone;
};

TEST(BudgetPrescanThreads, TheThreadedResultEqualsTheSequentialWalk) {
    const Interleaving interleavings[] = {
        {"free", false, false}, {"collector held back", true, false}, {"all records at done", false, true}};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const RandomCase made = MakeRandomCase(seed);
        const Result sequential = RunCase(made, false);
        for (const Interleaving& interleaving : interleavings) {
            for (const unsigned workers : {1U, 2U, 3U}) {
                // The counters are new for each run. The hooks hold references to them and are
                // called from the walk's threads, hence the atomics.
                std::atomic<int> appends{0};
                std::atomic<bool> done{false};
                PrescanHooks hooks;
                hooks.workerAppends = [&] { appends.fetch_add(1); };
                hooks.doneSignalled = [&] { done.store(true); };
                hooks.collectorTakes = [&] {
                    // A small tree may end with fewer than 8 appends, so the done flag must also
                    // release the collector or it would spin forever.
                    if (interleaving.holdUntilManyAppends)
                        while (appends.load() < 8 && !done.load()) std::this_thread::yield();
                    // Here the collector takes nothing until the workers are through. Should
                    // workers ever have to wait for the collector, for instance on a list of
                    // limited length, this loop would hang.
                    if (interleaving.holdUntilDone)
                        while (!done.load()) std::this_thread::yield();
                };
                const Result threaded = RunCase(made, true, NoWaits(workers), hooks);
                // Without this check a fall back to the sequential walk would pass the comparison
                // unnoticed.
                EXPECT_TRUE(threaded.outcome.threaded);
                ExpectSame(threaded, sequential,
                           "seed " + std::to_string(seed) + ", " + interleaving.name + ", " + std::to_string(workers) +
                               " workers");
            }
        }
    }
}

TEST(BudgetPrescanThreads, ARowOfAKeySharedAcrossSlicesGoesToTheCombinationTheSequentialWalkMeetsFirst) {
    // Keys fold ids by a bare reflected CRC-32, so folding y over crc(1) meets folding 10 over crc(2)
    // when y is 10 ^ crc(1) ^ crc(2): (1, y) in the first slice and (2, 10) in the second. The third
    // slice gives the worker of the second a record to hand over after its claim.
    constexpr uint32_t kFirst = 10;
    // One step of the CRC depends only on the id XORed with the key so far. Choosing second so
    // that second ^ KeyOf({1}) equals 10 ^ KeyOf({2}) makes both paths end in the same key.
    const uint32_t second = kFirst ^ KeyOf({1}) ^ KeyOf({2});
    // Guards the premise: if the folding of keys changes, the test stops here and does not go on
    // without a collision.
    ASSERT_EQ(KeyOf({1, second}), KeyOf({2, kFirst}));
    RandomCase made;
    made.levels = {{{{1}, {2}, {3}}}, {{{kFirst}, {second}}}};
    made.input.rows[KeyOf({1, second})] = {{kPrescanFirstColumn, 8}};
    const Result sequential = RunCase(made, false);
    // The row is summed once, so only one of the two parents can get the 8, and in the sequential
    // walk that is element 1.
    EXPECT_EQ(sequential.sums.first.at({kPrescanFirstColumn, KeyOf({1})}), 8);
    EXPECT_FALSE(sequential.sums.first.contains({kPrescanFirstColumn, KeyOf({2})}));
    for (int run = 0; run < 20; ++run) {
        // The first worker to hand a record over waits until the other has walked its slice and begun
        // the next, so the second slice reaches the shared key first whenever the first worker
        // started first.
        std::atomic<int> appends{0};
        PrescanHooks hooks;
        // The waiting call has counted itself, so the other worker must append twice more to reach
        // 3. This needs exactly the two workers asked for below: a single one would wait for
        // itself forever.
        hooks.workerAppends = [&] {
            if (appends.fetch_add(1) == 0)
                while (appends.load() < 3) std::this_thread::yield();
        };
        ExpectSame(RunCase(made, true, NoWaits(2), hooks), sequential, "run " + std::to_string(run));
    }
}

TEST(BudgetPrescanThreads, TheDefaultWaitsGiveTheSameResult) {
    // No hooks here, and the waits, batch size and number of workers that PrescanSettings starts
    // with.
    const RandomCase made = MakeRandomCase(7);
    ExpectSame(RunCase(made, true), RunCase(made, false), "default waits");
}

TEST(BudgetPrescanThreads, AThreadThatCannotStartLeavesTheWalkToTheSequentialRoad) {
    const RandomCase made = MakeRandomCase(11);
    const Result sequential = RunCase(made, false);
    // The first thread to start, or the second (the collector when one worker walks), cannot start.
    for (const unsigned failing : {0U, 1U}) {
        unsigned starts = 0;
        PrescanHooks hooks;
        // Counts the calls and refuses just one, whatever number the thread has.
        hooks.threadStarts = [&](unsigned /*thread*/) { return starts++ != failing; };
        const Result result = RunCase(made, true, NoWaits(2), hooks);
        EXPECT_TRUE(result.outcome.ran);
        EXPECT_FALSE(result.outcome.threaded) << "start " << failing;
        // When the second start fails, a first thread has already been started. Equal sums show
        // that nothing it did is counted on top of the sequential walk.
        ExpectSame(result, sequential, "start " + std::to_string(failing) + " failing");
    }
}

TEST(BudgetPrescanThreads, ARecordThatCannotBeAppendedIsReportedAfterTheThreadsEnd) {
    const RandomCase made = MakeRandomCase(3);
    std::atomic<int> appends{0};
    PrescanHooks hooks;
    // Only the first append throws. The exception has to be caught within the worker, since one
    // that leaves a thread's function ends the whole process.
    hooks.workerAppends = [&] {
        if (appends.fetch_add(1) == 0) throw std::bad_alloc();
    };
    const Result result = RunCase(made, true, NoWaits(1), hooks);
    EXPECT_TRUE(result.outcome.appendFailed);
    EXPECT_GT(appends.load(), 1) << "the walk goes on";
    EXPECT_STREQ(kAppendFailedText, "Не удалось добавить запись.\nВозможно недостаточно ресурсов.");
    EXPECT_STREQ(kAppendFailedTitle, "Ошибка");
    // The same case without the throwing hook, to show that the flag comes from the failed append
    // and not from the tree.
    EXPECT_FALSE(RunCase(made, true, NoWaits(1)).outcome.appendFailed);
}

}  // namespace
}  // namespace velta::budget
