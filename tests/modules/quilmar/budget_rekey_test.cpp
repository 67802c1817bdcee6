// The rebuild of a budget's sums after a change of its level order, on seeded random trees, and the
// re-keying of plan sums from shortened keys onto the paths' full keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "budget_window_stub.h"
#include "fact_walk.h"
#include "level_builder.h"
#include "rekey_functor.h"
#include "tree_keys.h"
#include "tree_rebuild.h"

namespace velta::budget {
namespace {

// A level's rows: groups (id, owner) and elements (id, owner, kind).
struct LevelRows {
    std::vector<std::pair<uint32_t, uint32_t>> groups;
    std::vector<std::tuple<uint32_t, uint32_t, uint8_t>> elements;
};

void AddLevels(FT::CFullTree& tree, const std::vector<LevelRows>& levels) {
    for (const LevelRows& rows : levels) {
        LevelRecords records;
        for (const auto& [id, owner] : rows.groups)
            AddLevelRowToTree({2, id, owner, 0, "g" + std::to_string(id), ""}, records);
        for (const auto& [id, owner, kind] : rows.elements)
            AddLevelRowToTree({1, id, owner, kind, std::to_string(id), ""}, records);
        ASSERT_TRUE(tree.AddLevel(BuildLevel(records, false)));
    }
}

// Every combination of the tree's elements, one record per tree level.
std::vector<std::vector<const TFullBdjRec*>> Combinations(const FT::CFullTree& tree) {
    // Starts from one empty combination, so that the first level gives one per element: levels of
    // 2 and 3 elements grow the list from 1 to 2 to 6. The result points at records inside the
    // tree's levels, so the tree must outlive it and keep them in place.
    std::vector<std::vector<const TFullBdjRec*>> all{{}};
    for (uint32_t level = 0; level < tree.LevelCount(); ++level) {
        std::vector<std::vector<const TFullBdjRec*>> longer;
        for (const auto& prefix : all)
            for (const auto& [ordinal, record] : tree.Level(level)) {
                longer.push_back(prefix);
                longer.back().push_back(&record);
            }
        all = std::move(longer);
    }
    return all;
}

// Chains the ancestries from the top, so a smaller count gives the key of a line higher up: count
// 1 is the first level's line, the full count the leaf's.
uint32_t KeyOf(const std::vector<const TFullBdjRec*>& records, size_t count) {
    uint32_t key = 0;
    for (size_t i = 0; i < count; ++i) key = AncestryKey(key, records[i]->ancestry);
    return key;
}

std::vector<uint32_t> IdsOf(const std::vector<const TFullBdjRec*>& records, size_t count) {
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < count; ++i) ids.push_back(records[i]->id);
    return ids;
}

// Looks the last record's id up in the set stored under the key of the ids above it; where there
// is no set, nothing is hidden. It needs at least one record, as the size less one would wrap on
// an empty vector.
bool IsHidden(const HiddenElementMap& hidden, const std::vector<const TFullBdjRec*>& records) {
    const std::vector<uint32_t> upper = IdsOf(records, records.size() - 1);
    const auto set = hidden.find(PrefixKey(upper));
    return set != hidden.end() && set->second.Test(records.back()->id);
}

// Ids are built from the level so that no two levels share one: level 0 has elements from 101 and
// groups 191 and 192, level 1 elements from 201. There is at least one element, since an empty
// level would leave no combinations to check. Group 2 sits under group 1, which gives chains of up
// to three ids.
LevelRows RandomLevel(std::mt19937& random, uint32_t level) {
    const auto below = [&](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
    LevelRows rows;
    const uint32_t base = 100 * (level + 1);
    const uint32_t groups = below(3);
    for (uint32_t group = 1; group <= groups; ++group)
        rows.groups.emplace_back(base + 90 + group, group > 1 ? base + 91 : 0);
    const uint32_t elements = 1 + below(3);
    for (uint32_t element = 1; element <= elements; ++element)
        rows.elements.emplace_back(base + element, groups > 0 && below(2) == 0 ? base + 90 + 1 + below(groups) : 0,
                                   below(3) == 0 ? 2 : 1);
    return rows;
}

TEST(BudgetRekey, ARebuildAfterAReorderMovesEachLeafsSumsTotalsTheLinesAndKeepsTheHiddenLeaves) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto below = [&](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
        const uint32_t levelCount = 2 + below(3);
        std::vector<LevelRows> levels;
        for (uint32_t level = 0; level < levelCount; ++level) levels.push_back(RandomLevel(random, level));
        FT::CFullTree tree;
        AddLevels(tree, levels);

        WindowStub window;
        TBdjData& source = window.data;
        const std::vector<std::vector<const TFullBdjRec*>> combinations = Combinations(tree);
        // Keyed by the address of each combination, so that vector must not change while the map
        // is in use. A combination missing here has no sums and must read 0 after the rebuild.
        std::map<const std::vector<const TFullBdjRec*>*, std::pair<int64_t, int64_t>> amounts;  // plan, balance
        for (const auto& combination : combinations) {
            const size_t deepest = combination.size() - 1;
            if (below(4) == 0) tree.MarkExcluded(PrefixKey(IdsOf(combination, deepest)), combination.back()->id, true);
            if (below(3) == 0) continue;
            const uint32_t key = KeyOf(combination, combination.size());
            // The added 1 keeps each amount above 0, so a sum lost in the rebuild cannot pass for
            // a right one.
            const int64_t plan = static_cast<int64_t>(below(900)) + 1;
            const int64_t balance = static_cast<int64_t>(below(90)) + 1;
            source.AddSum(window.plan, key, plan, kCellSet);
            source.AddSum(window.balance, key, balance, kCellSet);
            source.AddLeafKeyLocked(key);
            amounts[&combination] = {plan, balance};
        }
        // Has to be a copy taken now, since the reorder gives the tree's hidden elements new
        // prefixes.
        const HiddenElementMap hiddenBefore = tree.HiddenElements();

        std::vector<uint8_t> depthOf;
        for (uint8_t level = 0; level < levelCount; ++level) depthOf.push_back(level);
        std::shuffle(depthOf.begin(), depthOf.end(), random);
        std::map<uint8_t, uint8_t> order;
        for (uint8_t level = 0; level < levelCount; ++level) order[level] = depthOf[level];
        tree.SaveState();
        tree.Reset();
        tree.SetLevelOrder(order);

        TBdjData target(0, 0);
        // Takes over the source's columns, so that window.plan and window.balance name the same
        // ones in the target.
        target.CopySetup(source);
        RebuildAfterReorder(tree, target, source);

        std::map<uint32_t, int64_t> expectedUpper;  // line key in the new order -> plan total
        for (const auto& combination : combinations) {
            std::vector<const TFullBdjRec*> shown(levelCount);
            // depthOf holds each level's new depth: with {2, 0, 1} the combination (a, b, c)
            // becomes (b, c, a), and c is no longer the leaf.
            for (uint8_t level = 0; level < levelCount; ++level) shown[depthOf[level]] = combination[level];
            const uint32_t key = KeyOf(shown, levelCount);
            EXPECT_EQ(IsHidden(tree.HiddenElements(), shown), IsHidden(hiddenBefore, combination));
            const auto amount = amounts.find(&combination);
            const int64_t plan = amount == amounts.end() ? 0 : amount->second.first;
            const int64_t balance = amount == amounts.end() ? 0 : amount->second.second;
            EXPECT_EQ(target.GetSum1(window.plan, key), plan);
            EXPECT_EQ(target.GetSum1(window.balance, key), balance);
            // The sign follows the record that is deepest now, not the one before the reorder. A
            // plan of 300 whose new leaf has kind 2 counts as -300 in each line above, while the
            // leaf's own key keeps 300.
            for (size_t depth = 1; depth < levelCount; ++depth)
                expectedUpper[KeyOf(shown, depth)] += shown.back()->kind == 2 ? -plan : plan;
        }
        for (const auto& [line, total] : expectedUpper) EXPECT_EQ(target.GetSum1(window.plan, line), total);
    }
}

// Two levels: a flagged first level whose element 3 lies under group 2 under group 1, and a second
// level of element 50 under group 40.
struct RekeyTree {
    RekeyTree() {
        AddLevels(tree, {{{{1, 0}, {2, 1}}, {{3, 2, 1}}}, {{{40, 0}}, {{50, 40, 2}}}});
        tree.OpenRoot();
        // Its ancestry is {3, 2, 1}, the element first and the top group last. Both pointers lead
        // into this object's own tree, so a copy would still point at the original.
        element = &tree.Level(0).begin()->second;
        leaf = &tree.Level(1).begin()->second;
        fullKey = AncestryKey(AncestryKey(0, element->ancestry), leaf->ancestry);
    }
    uint32_t KeyWithChain(std::deque<uint32_t> chain) const {
        return AncestryKey(AncestryKey(0, chain), leaf->ancestry);
    }

    FT::CFullTree tree;
    const TFullBdjRec* element = nullptr;
    const TFullBdjRec* leaf = nullptr;
    uint32_t fullKey = 0;
};

TEST(BudgetRekey, ACanonicalIdCutsTheChainOfItsFlaggedLevel) {
    struct Case {
        const char* what;
        uint8_t flag;
        std::set<uint32_t> canonical;
        std::deque<uint32_t> shortChain;  // empty: nothing moves
    };
    // The chain {3, 2, 1} is cut after the first canonical id met from the element: {2} leaves {3,
    // 2}, and with {3, 1} the 3 comes first and leaves {3}. With {1} the whole chain remains, so
    // the short and the full key are equal and there is nothing to copy.
    const Case cases[] = {
        {"no flagged level", 0, {2}, {}},
        {"a canonical group drops the groups above it", 10, {2}, {3, 2}},
        {"a canonical element with ancestors stands alone", 10, {3, 1}, {3}},
        {"a chain whose canonical id is its last entry", 10, {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RekeyTree made;
        WindowStub window;
        // Where nothing should move, 700 still waits under the key of {3, 2}; a functor that cut
        // the chain there would overwrite the 5.
        const uint32_t shortKey = c.shortChain.empty() ? made.KeyWithChain({3, 2}) : made.KeyWithChain(c.shortChain);
        window.data.AddSum(window.plan, shortKey, 700, kCellSet);
        window.data.AddSum(window.plan, made.fullKey, 5, kCellSet);

        RekeyFunctor<WindowStub> functor(window, made.tree, 2);
        functor.flags[0] = c.flag;
        functor.canonical[0] = c.canonical;
        made.tree.TraverseCollect(functor);

        EXPECT_EQ(window.data.GetSum1(window.plan, made.fullKey), c.shortChain.empty() ? 5 : 700);
        EXPECT_EQ(window.stack.UndoSide().size(), c.shortChain.empty() ? 0U : 2U);
    }
}

TEST(BudgetRekey, OnlyNonZeroPlanSumsAreCopiedAndUndoGivesTheFullKeyItsSumBack) {
    RekeyTree made;
    WindowStub window;
    const uint32_t shortKey = made.KeyWithChain({3, 2});
    window.data.AddSum(window.plan, shortKey, 700, kCellSet);
    window.data.AddSum(window.balance, shortKey, 60, kCellSet);
    window.data.AddSum(window.laterPlan, shortKey, 0, kCellSet);
    window.data.AddSum(window.plan, made.fullKey, 5, kCellSet);
    window.data.AddSum(window.balance, made.fullKey, 6, kCellSet);
    window.notes[CellKey(window.plan, static_cast<int32_t>(shortKey))] = "moved";

    RekeyFunctor<WindowStub> functor(window, made.tree, 2);
    functor.flags[0] = 10;
    functor.canonical[0] = {2};
    made.tree.TraverseCollect(functor);

    EXPECT_EQ(window.data.GetSum1(window.plan, made.fullKey), 700) << "the copy replaces the sum";
    EXPECT_EQ(window.data.GetSum1(window.balance, made.fullKey), 6);
    EXPECT_EQ(window.data.GetSum1(window.laterPlan, made.fullKey), 0);
    EXPECT_TRUE(window.data.HasKey(made.fullKey));
    // The copied plan accounts for both entries, the copy being the later one. For laterPlan this
    // count is the real check, as its sum would read 0 whether its zero was copied or not.
    ASSERT_EQ(window.stack.UndoSide().size(), 2U);
    const auto* copy = dynamic_cast<CBdjFullDSREdtUndo<WindowStub>*>(window.stack.UndoSide().back().get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Params().note, "moved");
    EXPECT_EQ(copy->Params().lineKind, 2);
    EXPECT_EQ(copy->Params().commitKind, kCommitPlan);

    // Undo puts back the 5 that the copy replaced; subtracting the 700 or clearing the cell would
    // not give it.
    window.stack.Undo(1);
    EXPECT_EQ(window.data.GetSum1(window.plan, made.fullKey), 5);
}

TEST(BudgetRekey, TheFactWalkPutsEachLeafsFactsAndKeepsEveryPostingItMatches) {
    FT::CFullTree tree;
    AddLevels(tree, {{{}, {{1, 0, 1}}}, {{}, {{10, 0, 1}, {11, 0, 2}, {12, 0, 1}}}});
    const uint32_t plain = AncestryKey(AncestryKey(0, {1}), {10});
    const uint32_t negative = AncestryKey(AncestryKey(0, {1}), {11});
    // Facts and postings are filed under forward keys, chained from plain ids, while sums stand
    // under ancestry keys. The walk has to match the two for each leaf.
    const uint32_t forwardPlain = ForwardKey(ForwardKey(0, 1), 10);
    const uint32_t forwardNegative = ForwardKey(ForwardKey(0, 1), 11);
    WindowStub window;
    PrescanInput input;
    input.facts[forwardPlain] = {{WindowStub::kPeriod, {{1, 100}}}};
    input.facts[forwardNegative] = {{WindowStub::kPeriod, {{1, 40}, {2, 7}}}};
    // Only the pair of this period and 1 has a column, so of the second leaf's facts the 40 is put
    // and the 7 under 2 is not.
    input.factColumns = {{{WindowStub::kPeriod, 1}, window.fact}};
    input.postings = {{forwardPlain, 0, 1}, {forwardPlain, 0, 2}, {forwardNegative, 0, 3}};
    std::sort(input.postings.begin(), input.postings.end(),
              [](const PostingEntry& a, const PostingEntry& b) { return a.forwardKey < b.forwardKey; });
    PrescanShared shared(input);
    PostingList postings;
    FactWalk walk{window.data, tree, shared, postings};
    TraverseWithState(walk, {}, {});

    EXPECT_EQ(window.data.GetSum1(window.fact, plain), 100);
    EXPECT_EQ(window.data.GetSum1(window.fact, negative), 40);
    // 100 from leaf 10 less 40 from leaf 11; leaf 11's own line keeps its 40 positive.
    EXPECT_EQ(window.data.GetSum2(window.fact, 0), 60) << "a kind-2 leaf subtracts from the total";
    // Keyed by bookmark, so the order in which the walk gives the postings does not matter.
    // Bookmarks 1 and 2 share a line and must both come through.
    std::map<uint32_t, uint32_t> lineOfPosting;
    for (const auto& [posting, line] : postings) lineOfPosting[posting.bookmark] = line;
    EXPECT_EQ(lineOfPosting, (std::map<uint32_t, uint32_t>{{1, plain}, {2, plain}, {3, negative}}));
}

}  // namespace
}  // namespace velta::budget
