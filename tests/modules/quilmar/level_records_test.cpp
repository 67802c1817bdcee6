// A level's fetched rows as the tree construction collects them, and the navigation tree filled
// from them.
#include <gtest/gtest.h>

#include <string>

#include "base_tree.h"
#include "level_builder.h"
#include "level_records.h"
#include "velta/abi/procs/kavune.h"

namespace velta::budget {

using enum decl::kavune::OutlineMessage;
namespace {

// A row starts with 2 for a group and 1 for an element, followed by id, owner, kind, code and
// name. The ids are wider than 32 bits on purpose: 0x1'0000'0005 must come out as 5, both as the
// group's id and as the element's owner.
TEST(BudgetLevelRecords, ElementsGetATreeRecordAndGroupsTheirOwner) {
    LevelRecords level;
    AddLevelRowToTree({2, 0x1'0000'0005, 0, 0, "1", "Group"}, level);
    AddLevelRowToTree({1, 0x1'0000'0007, 0x1'0000'0005, 2, " 7 ", "\t Seven \r\n"}, level);
    ASSERT_EQ(level.rows.size(), 2U);
    EXPECT_EQ(level.rows[0].record, nullptr);
    // Maps a group's id to its owner's, with 0 for the top.
    EXPECT_EQ(level.groupOwners, (std::map<uint32_t, uint32_t>{{5, 0}}));
    const TFullBdjRec* element = level.rows[1].record.get();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->id, 7U) << "the low 32 bits";
    EXPECT_EQ(element->owner, 5U);
    EXPECT_EQ(element->kind, 2);
    // The blanks around the fetched code go first, then it is padded on the left to 50 characters,
    // here 49 spaces and the digit.
    EXPECT_EQ(element->code, std::string(49, ' ') + "7");
    EXPECT_EQ(element->name, "Seven");
    EXPECT_EQ(level.rows[1].code, " 7 ") << "the row keeps the code as fetched";
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx, so "ЯЯ" with
// its four bytes counts as 2.
size_t Characters(const std::string& text) {
    size_t count = 0;
    for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) == 0x80 ? 0 : 1;
    return count;
}

TEST(BudgetLevelRecords, JustifiedCodesCountCharactersAndOrderShorterDigitCodesFirst) {
    struct Case {
        const char* first;
        const char* second;
    };
    // "ЯЯ" is four bytes: padded by bytes it would sort after "100".
    for (const Case c : {Case{"10", "100"}, Case{"9", "10"}, Case{"Я", "АБ"}, Case{"ЯЯ", "100"}}) {
        const std::string first = JustifiedCode(c.first);
        const std::string second = JustifiedCode(c.second);
        // Strings compare byte by byte and a space sorts before digits and letters, so the code
        // with more padding comes first: "9" still has a space where "10" already has its 1.
        EXPECT_LT(first, second) << c.first << " before " << c.second;
        EXPECT_EQ(Characters(first), kReportCodeChars) << c.first;
        EXPECT_EQ(first.substr(first.find_first_not_of(' ')), c.first);
    }
    EXPECT_EQ(JustifiedCode(std::string(60, '5')), std::string(50, '5'));
    // This letter takes two bytes, so 50 characters are the first 100 bytes.
    std::string cyrillic;
    for (int i = 0; i < 60; ++i) cyrillic += "Ж";
    EXPECT_EQ(JustifiedCode(cyrillic), cyrillic.substr(0, 100)) << "cut at 50 characters, never inside one";
    EXPECT_EQ(JustifiedCode("  "), std::string(50, ' '));
    EXPECT_EQ(TrimmedName(" \t\r\n"), "");
}

TEST(BudgetLevelRecords, TheNavigationTreeFillsFromTheLevel) {
    LevelRecords level;
    AddLevelRowToTree({2, 5, 0, 0, "B", "group"}, level);
    AddLevelRowToTree({1, 7, 5, 0, "2", "seven"}, level);
    AddLevelRowToTree({1, 8, 5, 0, "1", "eight"}, level);
    FT::CBaseTree navigation;
    // Coded "A", ahead of the group's "B", so that it would be expected in first place if filling
    // did not discard it.
    navigation.AddNode({99, 0, 1, "A", "stale"});
    ASSERT_TRUE(navigation.FillFromLevel(level));
    ASSERT_EQ(navigation.Open(), 1);
    EXPECT_EQ(navigation.CurrentRcd(), 5U) << "the stale node is gone";
    decl::kavune::OutlineNode message{nullptr, 0, 2, nullptr};
    EXPECT_EQ(navigation.ProcessMessage(kOtlOpenFirst, &message), 1);
    // Element 8 was added after 7 but has the lower code, so children are ordered by code and not
    // by arrival.
    EXPECT_EQ(navigation.CurrentRcd(), 8U) << "code 1 first";
    // An empty level is no failure.
    EXPECT_TRUE(FT::CBaseTree().FillFromLevel({}));
}

// The built level's ids with their ancestries, in the level's order.
std::vector<std::deque<uint32_t>> Ancestries(const LevelRecords& level, bool byName = false) {
    std::vector<std::deque<uint32_t>> ancestries;
    uint32_t expected = 0;
    // The ordinals must run 0, 1, 2 without gaps. An ancestry begins with the element's own id and
    // goes outwards through its groups, the top's 0 left out.
    for (const auto& [ordinal, element] : BuildLevel(level, byName)) {
        EXPECT_EQ(ordinal, expected++);
        ancestries.push_back(element.ancestry);
    }
    return ancestries;
}

TEST(BudgetLevelBuild, ElementsAreOrderedByJustifiedCodeWithTheirGroupChains) {
    LevelRecords level;
    AddLevelRowToTree({2, 5, 0, 0, "5", "top"}, level);
    AddLevelRowToTree({2, 6, 5, 0, "6", "inner"}, level);
    AddLevelRowToTree({1, 7, 6, 0, "100", "a"}, level);
    AddLevelRowToTree({1, 8, 5, 0, "10", "b"}, level);
    AddLevelRowToTree({1, 9, 0, 0, "10", "c"}, level);   // equal code: met first ("10" before "5")
    AddLevelRowToTree({1, 10, 44, 0, "1", "d"}, level);  // under a group the level lacks: unreachable
    AddLevelRowToTree({2, 45, 46, 0, "45", ""}, level);  // a group whose chain never reaches the top
    AddLevelRowToTree({1, 11, 45, 0, "2", "e"}, level);
    // Elements 8 and 9 tie on code 10 and keep the order in which they were met; 7 comes last
    // because 100 is longer. Elements 10 and 11 are absent, as neither has a chain of groups up to
    // the top.
    const std::vector<std::deque<uint32_t>> byCode = {{9}, {8, 5}, {7, 6, 5}};
    EXPECT_EQ(Ancestries(level), byCode);
    EXPECT_EQ(Ancestries(level, true), (std::vector<std::deque<uint32_t>>{{7, 6, 5}, {8, 5}, {9}}));
}

TEST(BudgetLevelBuild, AnAncestryStopsAtAGroupMetTwice) {
    // Group 5 is fetched twice: under the top and under 6, which is under 5.
    LevelRecords level;
    AddLevelRowToTree({2, 5, 6, 0, "5", ""}, level);
    AddLevelRowToTree({2, 6, 5, 0, "6", ""}, level);
    AddLevelRowToTree({2, 5, 0, 0, "5", ""}, level);
    AddLevelRowToTree({1, 7, 5, 0, "7", ""}, level);
    // From 7 the chain goes to 5, on to 6 by the first of 5's two rows, and from 6 back to 5,
    // where it stops. Had the later row replaced the first, the result would be 7, 5.
    EXPECT_EQ(Ancestries(level), (std::vector<std::deque<uint32_t>>{{7, 5, 6}}));
}

}  // namespace
}  // namespace velta::budget
