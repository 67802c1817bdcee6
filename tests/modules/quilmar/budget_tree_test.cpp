// The budget tree: its bit sets, keys, path, linker part and bounded level slots.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "code_bit_set.h"
#include "full_tree.h"
#include "tree_keys.h"
#include "velta/crc32.h"

namespace velta::budget {
namespace {

// Hand-made fold: the four little-endian bytes of every id, in the order given.
uint32_t Fold(std::initializer_list<uint32_t> ids) {
    // Starting from 0 makes an empty list fold to 0, the value PrefixKey gives for an empty path.
    uint32_t crc = 0;
    for (const uint32_t id : ids) {
        // The shifts fix the byte order whatever the host's is: 300 becomes 2C 01 00 00.
        const uint8_t bytes[4] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>((id >> 8) & 0xFF),
                                  static_cast<uint8_t>((id >> 16) & 0xFF), static_cast<uint8_t>(id >> 24)};
        crc = rt::Crc32Update(crc, bytes, 4);
    }
    return crc;
}

// An ancestry begins with the element itself and goes outwards, so without one given the element
// is its own whole ancestry: Element(101) has {101} and the code "101".
TFullBdjRec Element(uint32_t id, std::deque<uint32_t> ancestry = {}) {
    TFullBdjRec record;
    record.id = id;
    record.ancestry = ancestry.empty() ? std::deque<uint32_t>{id} : std::move(ancestry);
    record.code = std::to_string(id);
    return record;
}

// Ordinals count from 0 in list order, so the first id listed is the one OpenLevel lands on and
// the last the one OpenLevelAtEnd does.
FT::LevelMap LevelOf(std::initializer_list<uint32_t> ids) {
    FT::LevelMap level;
    uint32_t ordinal = 0;
    for (const uint32_t id : ids) level.emplace(ordinal++, Element(id));
    return level;
}

TEST(BudgetTree, AnEmptyTreeOpensNothingAndHasNoCurrentRecord) {
    FT::CFullTree tree;
    EXPECT_FALSE(tree.OpenRoot());
    EXPECT_TRUE(tree.IsPathEmpty());
    EXPECT_THROW(tree.CurrentRecord(), FT::CFullTree::NoRec);
    // A level without elements counts like no level: the root still cannot be opened and the path
    // stays empty.
    tree.AddLevel({});
    EXPECT_FALSE(tree.OpenRoot());
    EXPECT_TRUE(tree.IsPathEmpty());
}

TEST(BudgetTree, BitSetsKeepOnlyTheBlocksThatHoldABit) {
    struct Case {
        uint32_t id;
        uint32_t block;
        unsigned word;
        uint64_t mask;
    };
    // A block spans 128 ids in two 64-bit words. 300 is 2 * 128 + 44, so block 2, word 0, bit 44;
    // 5,000,000 is 39,062 * 128 + 64, so block 39,062, word 1, bit 0.
    const Case cases[] = {{5, 0, 0, uint64_t{1} << 5},
                          {300, 2, 0, uint64_t{1} << 44},
                          {200, 1, 1, uint64_t{1} << 8},
                          {5'000'000, 39'062, 1, 1}};
    for (const Case& c : cases) {
        CodeBitSet set;
        EXPECT_FALSE(set.Any());
        set.Bit(c.id).Assign(true);
        ASSERT_EQ(set.Blocks().size(), 1U) << c.id;
        EXPECT_EQ(set.Blocks().begin()->first, c.block) << c.id;
        EXPECT_EQ(set.Blocks().begin()->second[c.word], c.mask) << c.id;
        EXPECT_TRUE(set.Test(c.id)) << c.id;
        // The neighbour lies in the same stored block, so this checks the bit itself; the next
        // check reaches a block that is not stored.
        EXPECT_FALSE(set.Test(c.id + 1)) << c.id;
        EXPECT_FALSE(set.Test(c.id + CodeBitSet::kBlockBits)) << "a missing block tests false";
        // Clearing the last bit has to drop its block too, or Blocks() would keep an all-zero
        // entry.
        set.Bit(c.id).Assign(false);
        EXPECT_FALSE(set.Any()) << c.id;
        EXPECT_TRUE(set.Blocks().empty()) << c.id;
    }
}

TEST(BudgetTree, TheFourKeysFoldInTheirOwnOrder) {
    constexpr uint32_t a = 11, b = 2200, c = 330000;
    const std::array<uint32_t, 3> path = {a, b, c};
    EXPECT_EQ(PrefixKey({}), 0U);
    // PrefixKey folds from the deepest id up to the top one, the reverse of the ForwardKey chain
    // below.
    EXPECT_EQ(PrefixKey(path), Fold({c, b, a}));
    const uint32_t ab[] = {a, b};
    const uint32_t ba[] = {b, a};
    EXPECT_NE(PrefixKey(ab), PrefixKey(ba));

    // Level 0: a top group 7 holding a; level 1: b alone; level 2: c under 9 under 8.
    const uint32_t k0 = AncestryKey(0, {a, 7});
    const uint32_t k1 = AncestryKey(k0, {b});
    const uint32_t k2 = AncestryKey(k1, {c, 9, 8});
    // Each ancestry is folded from its outermost group inwards on top of the key of the level
    // above: {c, 9, 8} adds 8, 9, c after 7, a, b.
    EXPECT_EQ(k2, Fold({7, a, b, 8, 9, c}));
    EXPECT_EQ(ForwardKey(ForwardKey(ForwardKey(0, a), b), c), Fold({a, b, c}));
    EXPECT_EQ(LinkRuleKey(1, 2), Fold({1, 2}));
    EXPECT_EQ(CrcKeyPair(0, 1, 2), CrcStep(CrcStep(0, 1), 2));
}

class BudgetTreeLevels : public ::testing::Test {
protected:
    // Three levels of 2, 3 and 1 elements; the hundreds digit of an id is its one-based depth.
    void SetUp() override {
        tree.AddLevel(LevelOf({101, 102}));
        tree.AddLevel(LevelOf({201, 202, 203}));
        tree.AddLevel(LevelOf({301}));
    }
    FT::CFullTree tree;
};

TEST_F(BudgetTreeLevels, TermKeepsTheLinkerAndResetEmptiesIt) {
    tree.AddLinkRule(LinkRuleKey(0, 1), {{101, {}}});
    tree.MarkExcluded(0, 102, true);
    // The path is opened first so that finding it empty after Term proves that Term closed it.
    ASSERT_TRUE(tree.OpenRoot());
    tree.Term();
    EXPECT_EQ(tree.LevelCount(), 0U);
    EXPECT_TRUE(tree.IsPathEmpty());
    EXPECT_EQ(tree.LinkRules().size(), 1U);
    EXPECT_EQ(tree.HiddenElements().size(), 1U);
    tree.Reset();
    EXPECT_TRUE(tree.LinkRules().empty());
    EXPECT_TRUE(tree.HiddenElements().empty());
}

TEST_F(BudgetTreeLevels, AnExistingLinkRuleWins) {
    ElementRules first;
    first[101].Bit(201).Assign(true);
    ElementRules second;
    second[101].Bit(202).Assign(true);
    tree.AddLinkRule(7, first);
    tree.AddLinkRule(7, second);
    // The rules differ in the bit under 101, so equality with the first shows that the second was
    // neither merged in nor put in its place.
    EXPECT_EQ(tree.LinkRules().at(7), first);
}

TEST_F(BudgetTreeLevels, RestoringTwiceRestoresTheSameSnapshot) {
    tree.RestoreState();  // an empty stack does nothing
    // Swapping two levels is its own inverse, hence the same {1, 0} expected of both orders below.
    tree.SetLevelOrder({{0, 1}, {1, 0}});
    tree.MarkExcluded(5, 201, true);
    tree.SaveState();
    for (int round = 0; round < 2; ++round) {
        tree.Reset();
        // A mark under another key, made after the snapshot, must vanish: restoring replaces the
        // hidden sets instead of adding to them.
        tree.MarkExcluded(6, 202, true);
        tree.RestoreState();
        EXPECT_EQ(tree.LevelOrder(), (std::vector<uint8_t>{1, 0})) << round;
        EXPECT_EQ(tree.InverseLevelOrder(), (std::vector<uint8_t>{1, 0})) << round;
        ASSERT_EQ(tree.HiddenElements().size(), 1U) << round;
        EXPECT_TRUE(tree.HiddenElements().at(5).Test(201)) << round;
    }
    // Restoring reads the snapshot without taking it off the stack, which is why the second round
    // succeeds.
    EXPECT_EQ(tree.Snapshots().size(), 1U);
}

TEST_F(BudgetTreeLevels, IsExcludedByTheFilterOrByTheSetUnderThePrefix) {
    struct Case {
        const char* name;
        std::map<uint8_t, uint64_t> filter;
        uint32_t hiddenKey;
        uint32_t hiddenId;
        std::size_t depth;  // the path is opened down to this depth on first elements
        bool hidden;
    };
    // Key 99 with id 0 is a mark that matches no path here, leaving the filter alone to decide. In
    // the last three cases the key is that of the path without its last id: 0 for {101},
    // Fold({101}) for {101, 201}.
    const Case cases[] = {
        {"a filter value 0 hides nothing", {{0, 0}}, 99, 0, 1, false},
        {"a filter on another element hides", {{0, 102}}, 99, 0, 1, true},
        {"a filter on this element keeps it", {{0, 101}}, 99, 0, 1, false},
        {"a filter on another level leaves this one", {{1, 202}}, 99, 0, 1, false},
        {"a path of one looks under key 0", {}, 0, 101, 1, true},
        {"a path of two looks under the first id", {}, Fold({101}), 201, 2, true},
        {"another prefix does not hide", {}, Fold({102}), 201, 2, false},
    };
    for (const Case& c : cases) {
        // The tree is shared by the cases, so the marks of the case before must go; the levels
        // survive a Reset and can be opened again.
        tree.Reset();
        tree.SetLevelFilter(c.filter);
        tree.MarkExcluded(c.hiddenKey, c.hiddenId, true);
        for (std::size_t depth = 1; depth <= c.depth; ++depth) ASSERT_TRUE(tree.OpenLevel(depth)) << c.name;
        EXPECT_EQ(tree.IsExcluded(tree.CurrentPath()), c.hidden) << c.name;
    }
}

TEST_F(BudgetTreeLevels, OpeningKeepsTheEntriesAbove) {
    ASSERT_TRUE(tree.OpenLevel(1));
    ASSERT_TRUE(tree.OpenLevelAtEnd(2));
    EXPECT_EQ(tree.CurrentRecord().id, 203U);
    // Reopening depth 2 replaces its entry, 203 by 201, and leaves 101 above it.
    ASSERT_TRUE(tree.OpenLevel(2));
    EXPECT_EQ(tree.CurrentPath().size(), 2U);
    EXPECT_EQ(tree.CurrentRecord().id, 201U);
    EXPECT_FALSE(tree.OpenLevel(4)) << "a depth past the levels opens nothing";
    EXPECT_EQ(tree.CurrentPath().size(), 2U);
    // Unlike OpenLevel, this answers true for a depth past the levels while the path stays at two
    // entries, so its result does not show that a level was opened.
    EXPECT_TRUE(tree.OpenLevelAtEnd(4));
    EXPECT_EQ(tree.CurrentPath().size(), 2U);
}

TEST(BudgetTree, LevelSlotsAreBounded) {
    FT::CFullTree tree;
    for (std::size_t level = 0; level < FT::CFullTree::kMaxLevels; ++level)
        ASSERT_TRUE(tree.AddLevel(LevelOf({static_cast<uint32_t>(level + 1)})));
    EXPECT_FALSE(tree.AddLevel(LevelOf({99})));
    EXPECT_EQ(tree.LevelCount(), FT::CFullTree::kMaxLevels);
    // LevelOfDepth counts from 0 and OpenLevel from 1, so the last of the 20 levels is depth 19
    // here and depth 20 there.
    EXPECT_EQ(tree.LevelOfDepth(19), std::optional<std::size_t>(19));
    EXPECT_EQ(tree.LevelOfDepth(20), std::nullopt);
    for (std::size_t depth = 1; depth <= FT::CFullTree::kMaxLevels; ++depth) ASSERT_TRUE(tree.OpenLevel(depth));
    EXPECT_FALSE(tree.OpenLevel(21));
    EXPECT_EQ(tree.CurrentPath().size(), 20U);

    // Once an order is set, depths are looked up in it alone: depth 2 has no level although 20 are
    // stored.
    tree.SetLevelOrder({{1, 0}, {0, 1}});
    EXPECT_EQ(tree.LevelOfDepth(0), std::optional<std::size_t>(1));
    EXPECT_EQ(tree.LevelOfDepth(2), std::nullopt) << "past the level order";
}

}  // namespace
}  // namespace velta::budget
