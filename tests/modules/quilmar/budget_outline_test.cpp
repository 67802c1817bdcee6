// The outline's messages on the budget tree and on the navigation tree.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "base_tree.h"
#include "full_tree.h"
#include "outline_command.h"
#include "tree_keys.h"
#include "velta/abi/procs/kavune.h"

namespace velta::budget {

using enum decl::kavune::OutlineMessage;
namespace {

namespace kavune = decl::kavune;

// A message record over a key buffer of the window library's size.
struct Message {
    std::array<uint8_t, kavune::kOutlineKeyBytes> key{};
    // The node points into this record's own key, so a copied Message would still use the
    // original's buffer.
    kavune::OutlineNode node{key.data(), 0, 1, nullptr};
    // Sets the level alone. The key, its length and the caption stay as the last message left
    // them, so one Message can save a position and restore it later.
    kavune::OutlineNode* At(uint16_t depth) {
        node.level = depth;
        return &node;
    }
    uint32_t Word(unsigned offset) const {
        uint32_t value = 0;
        std::memcpy(&value, key.data() + offset, sizeof value);
        return value;
    }
};

FT::LevelMap LevelOf(std::initializer_list<uint32_t> ids) {
    FT::LevelMap level;
    uint32_t ordinal = 0;
    for (const uint32_t id : ids) {
        TFullBdjRec record;
        record.id = id;
        level.emplace(ordinal++, record);
    }
    return level;
}

// Throws when an entry of the path has no element, since PathIds then gives nullopt, as after the
// restore of id 999.
std::vector<uint32_t> Ids(const FT::CFullTree& tree) { return tree.PathIds(tree.CurrentPath()).value(); }

class BudgetOutline : public ::testing::Test {
protected:
    void SetUp() override {
        tree.AddLevel(LevelOf({101, 102}));
        tree.AddLevel(LevelOf({201, 202, 203}));
        tree.AddLevel(LevelOf({301, 302}));
    }
    // Opens the first element of depths 1 to 3, then steps to (102, 202, 302).
    void OpenSecondOfEach() {
        // The depths must go upwards, because each one opens below the path built so far: {101} to
        // {102}, then {102, 201} to {102, 202}, then {102, 202, 301} to {102, 202, 302}. A failed
        // ASSERT leaves this helper but not the calling test.
        for (uint16_t depth = 1; depth <= 3; ++depth) {
            ASSERT_EQ(tree.ProcessOutlineMessage(kOtlOpenFirst, message.At(depth)), 1);
            ASSERT_EQ(tree.ProcessOutlineMessage(kOtlNext, message.At(depth)), 1);
        }
    }
    FT::CFullTree tree;
    Message message;
};

TEST_F(BudgetOutline, SavingAPathOfThreeWritesItsCountAndIdsAndRestoresIt) {
    OpenSecondOfEach();
    ASSERT_EQ(tree.ProcessOutlineMessage(kOtlSavePosition, message.At(3)), 16);
    EXPECT_EQ(message.node.keyLength, 16);
    EXPECT_EQ(message.Word(0), 3U);
    EXPECT_EQ(message.Word(4), 102U);
    EXPECT_EQ(message.Word(8), 202U);
    EXPECT_EQ(message.Word(12), 302U);
    tree.ClearPath();
    // A successful restore answers 0 on this tree, unlike the navigation tree's 1, so the path
    // itself has to be compared.
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlRestorePosition, &message.node), 0);
    EXPECT_EQ(Ids(tree), (std::vector<uint32_t>{102, 202, 302}));
}

TEST_F(BudgetOutline, ARestoreReadsNoMoreThanTheBufferAndTheLevelsHold) {
    struct Case {
        const char* name;
        std::vector<uint32_t> words;  // the count, then the ids
        std::size_t pathLength;
    };
    // Each restore replaces the path of the one before. The two stored ids bound the first case,
    // the tree's three levels the second, and a key length of 0 the third. The case of id 999 must
    // stay last, because the checks after the loop need a path that stands on no element.
    const Case cases[] = {
        {"a count past the stored ids", {200, 101, 201}, 2},
        {"a buffer of a tree with more levels", {5, 101, 201, 301, 401, 501}, 3},
        {"a buffer shorter than its count", {}, 0},
        {"an id the level lacks stands at its end", {1, 999}, 1},
    };
    for (const Case& c : cases) {
        // The length counts the count word too: {200, 101, 201} gives 12 bytes. For the case
        // without words it is 0 while the buffer still holds the previous case's count and ids,
        // which a restore that ignored the length would read.
        message.node.keyLength = static_cast<uint8_t>(4 * c.words.size());
        if (!c.words.empty()) std::memcpy(message.key.data(), c.words.data(), 4 * c.words.size());
        tree.ProcessOutlineMessage(kOtlRestorePosition, &message.node);
        EXPECT_EQ(tree.CurrentPath().size(), c.pathLength) << c.name;
    }
    EXPECT_EQ(tree.PathIds(tree.CurrentPath()), std::nullopt);
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlNext, message.At(1)), 0);
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlIsHidden, message.At(1)), 0);
}

TEST_F(BudgetOutline, MovesAnswerWhetherThePathChanged) {
    OpenSecondOfEach();
    struct Case {
        const char* name;
        int32_t code;
        uint16_t depth;
        int32_t answer;
        std::vector<uint32_t> path;
    };
    // The cases share one tree and each starts from the path the previous one left, so their order
    // matters: the cut to depth 1 leaves {102}, from which opening the last element gives {102,
    // 203}. An answer of 1 does not prove a move: going back to depth 3 at length 3 and asking for
    // a caption both leave the path as it was.
    const Case cases[] = {
        {"next on a level's last element", kOtlNext, 3, 0, {102, 202, 302}},
        {"previous", kOtlPrevious, 3, 1, {102, 202, 301}},
        {"previous on the first", kOtlPrevious, 3, 0, {102, 202, 301}},
        {"back to a depth not below the length", kOtlBackToDepth, 3, 1, {102, 202, 301}},
        {"back to a depth above", kOtlBackToDepth, 1, 1, {102}},
        {"open the last element", kOtlOpenLast, 2, 1, {102, 203}},
        {"open past the levels", kOtlOpenFirst, 4, 0, {102, 203}},
        {"a caption", kOtlCaption, 2, 1, {102, 203}},
        {"an unknown code", 77, 2, 0, {102, 203}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tree.ProcessOutlineMessage(c.code, message.At(c.depth)), c.answer) << c.name;
        EXPECT_EQ(Ids(tree), c.path) << c.name;
    }
}

TEST_F(BudgetOutline, LeafTestsAndThePositionStack) {
    // The path is still empty, so the answer follows from the depth asked about: depth 2 has a
    // level below it, and depth 3 is the last.
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlHasNoChildren, message.At(2)), 0);
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlHasNoChildren, message.At(3)), 1);
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlPopPosition, message.At(1)), 0);
    OpenSecondOfEach();
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlPushPosition, message.At(3)), 1);
    tree.ProcessOutlineMessage(kOtlBackToDepth, message.At(1));
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlPopPosition, message.At(1)), 1);
    EXPECT_EQ(Ids(tree), (std::vector<uint32_t>{102, 202, 302}));
}

TEST_F(BudgetOutline, VisibilityAnswersAHiddenElement) {
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlIsHidden, message.At(1)), 0) << "an empty path";
    OpenSecondOfEach();
    // An element is hidden under one prefix: the key is made from the ids above it, and 302 is
    // marked there. Its neighbour 301 under the same prefix stays visible.
    tree.MarkExcluded(PrefixKey(std::array<uint32_t, 2>{102, 202}), 302, true);
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlIsHidden, message.At(3)), 1);
    tree.ProcessOutlineMessage(kOtlPrevious, message.At(3));
    EXPECT_EQ(tree.ProcessOutlineMessage(kOtlIsHidden, message.At(3)), 0);
}

// Root: 1 "B" and 2 "A"; under 1: 10 "Y" and 11 "X".
class BudgetOutlineNavigation : public ::testing::Test {
protected:
    // Codes run against both the order of adding and the record numbers, so a walk that gives 2
    // before 1 and 11 before 10 must have ordered the children itself.
    void SetUp() override {
        navigation.AddNode({1, 0, 2, "B", "second"});
        navigation.AddNode({2, 0, 1, "A", "first"});
        navigation.AddNode({10, 1, 1, "Y", "y"});
        navigation.AddNode({11, 1, 1, "X", "x"});
    }
    FT::CBaseTree navigation;
    Message message;
};

TEST_F(BudgetOutlineNavigation, AClosedTreeAnswersNothing) {
    for (const int32_t code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 18, 20, 102})
        EXPECT_EQ(navigation.ProcessMessage(code, message.At(1)), 0) << code;
    // SetUp has already added the nodes, so the zeros above come from the tree being closed, not
    // from its being empty.
    ASSERT_EQ(navigation.Open(), 1);
    for (const int32_t code : {7, 8, 9, 20}) EXPECT_EQ(navigation.ProcessMessage(code, message.At(1)), 1) << code;
    EXPECT_EQ(navigation.ProcessMessage(112, message.At(1)), 0);
    navigation.Close();
    EXPECT_EQ(navigation.ProcessMessage(20, message.At(1)), 0);
}

TEST_F(BudgetOutlineNavigation, AnEmptyTreeDoesNotOpen) {
    FT::CBaseTree empty;
    EXPECT_EQ(empty.Open(), 0);
    EXPECT_FALSE(empty.IsOpen());
}

TEST_F(BudgetOutlineNavigation, WalksChildrenInTheKeyModesOrder) {
    ASSERT_EQ(navigation.Open(), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 2U) << "code A first";
    EXPECT_EQ(navigation.ProcessMessage(kOtlHasNoChildren, message.At(1)), 1);
    EXPECT_EQ(navigation.ProcessMessage(kOtlNext, message.At(1)), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 1U);
    EXPECT_EQ(navigation.ProcessMessage(kOtlNext, message.At(1)), 0);
    EXPECT_EQ(navigation.CurrentRcd(), 1U);
    EXPECT_EQ(navigation.ProcessMessage(kOtlHasNoChildren, message.At(1)), 0);
    // Depth 2 opens under the current record 1, whose children in code order are 11 (X) and 10
    // (Y), so the last is 10.
    EXPECT_EQ(navigation.ProcessMessage(kOtlOpenLast, message.At(2)), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 10U);
    EXPECT_EQ(navigation.Depth(), 2);
    EXPECT_EQ(navigation.ProcessMessage(kOtlPrevious, message.At(2)), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 11U);
    EXPECT_EQ(navigation.ProcessMessage(kOtlPrevious, message.At(2)), 0);
    EXPECT_EQ(navigation.ProcessMessage(kOtlBackToDepth, message.At(1)), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 1U);
    EXPECT_EQ(navigation.Depth(), 1);

    navigation.SetKeyMode(1);
    EXPECT_EQ(navigation.ProcessMessage(kOtlOpenFirst, message.At(1)), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 2U) << "name first";
}

// Visas of one holder under one parent share their code: each is a row, in record order.
TEST_F(BudgetOutlineNavigation, SiblingsOfOneCodeAreEachShown) {
    // Record 3 repeats the code of 2, and 12 that of 11. A step that looked for the next greater
    // code would jump over them; with the record number as tie-break the root gives 2, 3, 1.
    navigation.AddNode({3, 0, 1, "A", "third"});
    navigation.AddNode({12, 1, 1, "X", "x again"});
    ASSERT_EQ(navigation.Open(), 1);
    std::vector<uint64_t> shown{navigation.CurrentRcd()};
    while (navigation.ProcessMessage(kOtlNext, message.At(1)) == 1) shown.push_back(navigation.CurrentRcd());
    EXPECT_EQ(shown, (std::vector<uint64_t>{2, 3, 1}));
    ASSERT_EQ(navigation.ProcessMessage(kOtlCaption, message.At(1)), 1);
    EXPECT_STREQ(message.At(1)->caption, "B") << "the caption is the node's key text";
    ASSERT_EQ(navigation.ProcessMessage(kOtlOpenFirst, message.At(2)), 1);
    EXPECT_EQ(navigation.ProcessMessage(kOtlNext, message.At(2)), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 12U);
    EXPECT_EQ(navigation.ProcessMessage(kOtlBackToDepth, message.At(1)), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 1U);
}

TEST_F(BudgetOutlineNavigation, SavesTwentyFourBytesThatRestoreThePosition) {
    ASSERT_EQ(navigation.Open(), 1);
    EXPECT_EQ(navigation.ProcessMessage(kOtlPopPosition, message.At(1)), 0) << "an empty stack";
    navigation.ProcessMessage(kOtlNext, message.At(1));
    navigation.ProcessMessage(kOtlOpenFirst, message.At(2));
    ASSERT_EQ(navigation.CurrentRcd(), 11U);
    ASSERT_EQ(navigation.ProcessMessage(kOtlSavePosition, message.At(2)), 24);
    EXPECT_EQ(message.node.keyLength, 24);
    // Moves away in both element and depth, so the restore has to bring back 11 and depth 2 from
    // the key.
    navigation.ProcessMessage(kOtlOpenFirst, message.At(1));
    ASSERT_EQ(navigation.CurrentRcd(), 2U);
    EXPECT_EQ(navigation.ProcessMessage(kOtlRestorePosition, &message.node), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 11U);
    EXPECT_EQ(navigation.Depth(), 2);

    // The key holds parent, element and depth as eight-byte words. On a little-endian machine byte
    // 8 is the element's lowest, so 11 becomes 99 while parent and depth stay valid.
    message.key[8] = 99;  // an element that is not there keeps the position
    navigation.ProcessMessage(kOtlOpenFirst, message.At(1));
    EXPECT_EQ(navigation.ProcessMessage(kOtlRestorePosition, &message.node), 0);
    EXPECT_EQ(navigation.CurrentRcd(), 2U);
}

// The command record hands every message to its handler's member, and answers nothing before it is filled.
TEST_F(BudgetOutlineNavigation, TheCommandRecordRoutesMessagesToItsHandler) {
    OutlineCmd<FT::CBaseTree> command;
    EXPECT_EQ(command(20, message.At(1)), 0);
    // The record keeps the tree's address, not a copy, so opening the tree afterwards takes effect
    // through the command, and the tree must outlive it.
    command.Init(&navigation, &FT::CBaseTree::ProcessMessage);
    EXPECT_EQ(command.kind, 2);
    EXPECT_EQ(command.object, &navigation);
    ASSERT_EQ(navigation.Open(), 1);
    EXPECT_EQ(command(kOtlNext, message.At(1)), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 1U);
    EXPECT_EQ(command(kOtlNext, message.At(1)), 0);
}

TEST(BudgetOutlineCycle, AParentChainThatLoopsEndsTheWalks) {
    FT::CBaseTree navigation;
    navigation.AddNode({1, 0, 2, "A", "a"});
    navigation.AddNode({5, 6, 2, "C", "c"});
    navigation.AddNode({6, 5, 2, "D", "d"});
    navigation.AddNode({7, 5, 1, "E", "e"});
    ASSERT_EQ(navigation.Open(), 1);
    Message message;
    // Nodes 5 and 6 are each other's parent, so 7 cannot be reached from the root and its position
    // is set straight from a key. Climbing from it goes 7, 5, 6, 5 and so on without meeting
    // parent 0.
    const uint64_t position[] = {5, 7, 3};  // parent 5, element 7, depth 3
    std::memcpy(message.key.data(), position, sizeof position);
    message.node.keyLength = sizeof position;
    ASSERT_EQ(navigation.ProcessMessage(kOtlRestorePosition, &message.node), 1);
    EXPECT_LE(navigation.Depth(), 5) << "one step per node at most";
    // The climb finds no element of depth 1 on the loop, so it has to give up and must not leave
    // the position half-way.
    EXPECT_EQ(navigation.ProcessMessage(kOtlBackToDepth, message.At(1)), 0);
    EXPECT_EQ(navigation.CurrentRcd(), 7U) << "the position stays";
}

}  // namespace
}  // namespace velta::budget
