// The analytic-card tree cursor through TestQuilmarRoutines: the outline control's messages,
// positioning, the search of XAnlCashe, the current item's texts and edits through the tree.
#include <cstring>
#include <string>
#include <vector>

#include "analytic_cards_fixture.h"
#include "tables/text_fields.h"
#include "velta/abi/procs/hadrel.h"

namespace velta::test {
namespace {

// Drives the tree cursor of card 5 in slot 0 and checks answers against the place where the cursor
// stands, written as node/item with 0 as the root node. The fixture loads the card's levels; a
// test then opens the tree itself, by Open or by going to an item, because the closed state is
// tested too. Three stores can differ and are checked apart: the rows in XANL, the loaded level
// tables and the tree. Taking items out of the tree leaves XANL as it is, and tests that insert
// XANL rows reset the cache and load the card again.
constexpr uint16_t kTop = 1;

// Card 5 loaded whole in slot 0, ordered by code: A(101) > a1(201) > x(301), z(303); B(102) > b1(202) > y(302).
class AnalyticCardOutlineTest : public AnalyticCardsTest {
protected:
    void SetUp() override {
        AnalyticCardsTest::SetUp();
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
        ASSERT_EQ(LoadLevel({}, false), 1);
    }
    void Open() {
        char error[kWidth] = {};
        ASSERT_EQ(Call<cards::f_AnlOpenTree_>(0, error, kWidth), 1);
    }
    // Passes no key buffer, so it suits the messages that move the cursor or ask about it.
    // Messages 12 and 102 carry a 16-byte key and are sent directly where that key matters.
    int32_t Message(int32_t code, uint16_t level = kTop) {
        int32_t length = 0;
        return Call<cards::f_AnlOutline_>(0, code, level, nullptr, &length);
    }
    cards::CursorView Cursor() {
        cards::CursorView view{};
        EXPECT_EQ(Call<cards::f_AnlCursor_>(0, &view), 1);
        return view;
    }
    // The cursor as "node/item".
    std::string Place() {
        const cards::CursorView view = Cursor();
        return std::to_string(view.node) + "/" + std::to_string(view.item);
    }
    bool GoTo(uint64_t rcd) {
        uint8_t level = 0;
        return Call<cards::f_AnlGoToItem_>(0, rcd, &level) == 1;
    }
    // The answer is the number of children and cuts the 16 prepared places down to those filled.
    // The tree's order is kept, so comparisons check the order of siblings too.
    std::vector<uint64_t> Children(uint64_t node) {
        std::vector<uint64_t> children(16);
        children.resize(static_cast<size_t>(Call<cards::f_AnlNodeChildren_>(0, node, children.data(), 16)));
        return children;
    }
    bool OnServer(uint64_t rcd) {
        storage::Statement row =
            Database().Prepare("SELECT count(*) FROM XANL WHERE XANL_RCD = " + std::to_string(rcd));
        return row.Step() && std::get<int64_t>(row.Column(0)) != 0;
    }
    std::string Text(int32_t mode, int64_t* answer, int32_t numbered = 0) {
        char text[kWidth] = {};
        *answer = Call<cards::f_AnlCurrentText_>(0, mode, numbered, text, kWidth);
        return text;
    }
};

TEST_F(AnalyticCardOutlineTest, EveryMessageBeforeTheTreeIsOpenAnswersZero) {
    for (int32_t code : {1, 2, 3, 4, 5, 6, 7, 9, 12, 17, 18, 20, 102}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Message(code), 0);
    }
    Open();
    EXPECT_EQ(Message(17), 1);
    // Message 17 has just saved a place, yet after the reset message 18 has nothing to restore and
    // answers 0.
    Call<cards::f_AnlResetTree_>(0);
    EXPECT_EQ(Message(18), 0);
}

// Each step: the message, the level it addresses, its answer and where the cursor is after it.
TEST_F(AnalyticCardOutlineTest, MessagesMoveTheCursorThroughTheTree) {
    struct Step {
        int32_t code;
        uint16_t level;
        int32_t answer;
        const char* place;
    };
    // The steps build on each other. Message 3 goes to the next sibling and 4 to the previous one;
    // at either end they answer 0 and stay. Message 1 goes to the first child and 2 to the last,
    // as from 101/201 to 201/303. Message 6 returns to the ancestor on the given level: with level
    // 2 it leads from 201/301 to 101/201. Message 17 saves the place and 18 restores it, answering
    // 0 when nothing is saved.
    const Step steps[] = {
        {3, 1, 1, "0/102"},   {3, 1, 0, "0/102"},   {4, 1, 1, "0/101"},   {4, 1, 0, "0/101"},   {5, 1, 0, "0/101"},
        {1, 2, 1, "101/201"}, {2, 3, 1, "201/303"}, {5, 3, 1, "201/303"}, {4, 3, 1, "201/301"}, {6, 3, 1, "201/301"},
        {6, 2, 1, "101/201"}, {6, 1, 1, "0/101"},   {18, 1, 0, "0/101"},  {17, 1, 1, "0/101"},  {3, 1, 1, "0/102"},
        {18, 1, 1, "0/101"},  {7, 1, 1, "0/101"},   {20, 1, 1, "0/101"},  {99, 1, 0, "0/101"},
    };
    Open();
    ASSERT_EQ(Place(), "0/101");
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.code) + " at level " + std::to_string(step.level));
        EXPECT_EQ(Message(step.code, step.level), step.answer);
        EXPECT_EQ(Place(), step.place);
    }
    // Opening a leaf finds no child and leaves the cursor nowhere until a pop.
    ASSERT_EQ(Message(1, 2), 1);
    ASSERT_EQ(Message(1, 3), 1);
    ASSERT_EQ(Message(17), 1);
    EXPECT_EQ(Message(1, 4), 0);
    EXPECT_EQ(Cursor().node, -1);
    EXPECT_EQ(Message(18), 1);
    EXPECT_EQ(Place(), "201/301");
}

TEST_F(AnalyticCardOutlineTest, AMoveUpOverABrokenChainKeepsTheCursor) {
    Open();
    ASSERT_TRUE(GoTo(201));
    // The level table loses the owner; the tree still shows it.
    ASSERT_EQ(Call<cards::f_AnlDelete_>(0, uint64_t{101}, uint8_t{1}), 1);
    // The way up from 201 needs its owner 101 in the loaded level table. With that row gone the
    // message answers 0, and the cursor must stay whole on 101/201 rather than stop halfway.
    EXPECT_EQ(Message(6, 1), 0);
    EXPECT_EQ(Place(), "101/201");
}

TEST_F(AnalyticCardOutlineTest, ASavedKeyBringsTheCursorBack) {
    Open();
    ASSERT_TRUE(GoTo(303));
    uint8_t key[16] = {};
    int32_t length = 0;
    ASSERT_EQ(Call<cards::f_AnlOutline_>(0, 12, kTop, key, &length), 16);
    EXPECT_EQ(length, 16);
    ASSERT_TRUE(GoTo(302));
    EXPECT_EQ(Call<cards::f_AnlOutline_>(0, 102, kTop, key, &length), 1);
    EXPECT_EQ(Place(), "201/303");
    // An item no longer in the tree.
    const uint64_t gone = 999;
    // The second half of the key holds the item number. With 999 in it the key names nothing in
    // the tree, so message 102 answers 0 and the cursor stays on 302, where it was put just
    // before.
    std::memcpy(key + 8, &gone, sizeof gone);
    ASSERT_TRUE(GoTo(302));
    EXPECT_EQ(Call<cards::f_AnlOutline_>(0, 102, kTop, key, &length), 0);
    EXPECT_EQ(Place(), "202/302");
}

TEST_F(AnalyticCardOutlineTest, GoingToAnItemPositionsOnTheFirstSiblingOfItsCode) {
    // Item 304 shares the code x with 301 under the same owner 201. The row is written after the
    // card was loaded, so the levels must be read again before the tree can show it.
    Database().Execute(
        "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm) VALUES "
        "(304, 5, 3, 201, 'x', 26, 'Договір x2')");
    ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({}, false), 1);
    // Without the tree GoToItem opens it.
    ASSERT_TRUE(GoTo(304));
    ASSERT_EQ(Children(201).size(), 3U);
    // The test does not fix which of 301 and 304 comes first; it asks the tree and expects both
    // targets to land there. After a successful GoTo the current item may therefore differ from
    // the one asked for.
    EXPECT_EQ(Cursor().item, Children(201).front());
    ASSERT_TRUE(GoTo(301));
    EXPECT_EQ(Cursor().item, Children(201).front());
    EXPECT_FALSE(GoTo(0));
    EXPECT_FALSE(GoTo(999));
    EXPECT_TRUE(Cursor().treeReady);
}

TEST_F(AnalyticCardOutlineTest, TheCacheSearchResumesAfterItsHitAndLeavesTheTableAsFound) {
    Open();
    char pattern[kWidth] = "договір";
    uint8_t level = 0;
    // f_AnlFindInCache_ takes no pattern of its own: this call supplies it. Case is ignored here,
    // so the lower-case pattern finds the names that begin with a capital.
    ASSERT_NE(Call<cards::f_AnlFindFirst_>(0, pattern, kWidth, 0, uint8_t{0}, uint8_t{0}, &level), 0);
    char code[kWidth] = {};
    char name[kWidth] = {};
    ASSERT_EQ(Call<cards::f_AnlCacheRow_>(int64_t{102}, code, name, kWidth), 1);
    ASSERT_EQ(Call<cards::f_AnlCacheIndex_>(6), 6);
    struct Case {
        int32_t restart;
        int64_t hit;
        const char* place;
    };
    // The calls continue one another: a restart finds 301, then come 302 and 303, then 0 with
    // level 0 and the cursor left on the last hit. Another restart begins at 301 again.
    const Case cases[] = {
        {1, 301, "201/301"}, {0, 302, "202/302"}, {0, 303, "201/303"}, {0, 0, "201/303"}, {1, 301, "201/301"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        EXPECT_EQ(Call<cards::f_AnlFindInCache_>(0, c.restart, &level), c.hit);
        EXPECT_EQ(level, c.hit != 0 ? 3 : 0);
        EXPECT_EQ(Place(), c.place);
        EXPECT_EQ(Call<cards::f_AnlCacheIndex_>(0), 6);
        EXPECT_EQ(Call<cards::f_AnlCacheCurrent_>(), 102);
    }
}

TEST_F(AnalyticCardOutlineTest, APictureMaskMatchesRunsAndSingleCharacters) {
    struct Case {
        const char* text;
        const char* mask;
        int32_t mode;
        int32_t answer;
    };
    // Mode 0 ignores case and mode 1 does not, so ДОГОВІР* matches only in the first. A star takes
    // any run, even an empty one, which is why a*b* matches ab. A question mark takes one
    // character, Cyrillic letters included.
    const Case cases[] = {
        {"Договір x", "ДОГОВІР*", 0, 1},
        {"Договір x", "ДОГОВІР*", 1, 0},
        {"Договір x", "Дог?вір ?", 1, 1},
        {"Договір x", "*x", 0, 1},
        {"Договір x", "*y", 0, 0},
        {"", "*", 0, 1},
        {"ab", "a*b*", 0, 1},
        {"ab", "abc", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.mask);
        EXPECT_EQ(Call<cards::f_AnlTestPic_>(c.text, c.mask, c.mode), c.answer);
    }
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(Call<cards::f_AnlTestPic_>(nullptr, "*", 0), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"XTestPic | Нулевой параметр"});
}

TEST_F(AnalyticCardOutlineTest, TheCurrentItemsTextsAndNumbers) {
    struct Case {
        uint64_t item;
        int32_t mode;
        int32_t numbered;
        int64_t answer;
        const char* text;
    };
    // Mode 1 gives the item's code and name. Mode 2 gives the codes of its whole path and then the
    // name, with a placeholder for each level below the item: 101 fills one level of three. The
    // sign of the answer is independent of the text: 303 in mode 1 answers -303 with numbered 0
    // and 303 with numbered 1.
    const Case cases[] = {
        {101, 2, 0, 101, "A.<<< пусто >>><<< пусто >>>Фонд А"},
        {301, 2, 0, 301, "A.a1.x.Договір x"},
        {301, 1, 0, 301, "x Договір x"},
        {303, 1, 0, -303, "z Договір z"},
        {303, 1, 1, 303, "z Договір z"},
        {303, 2, 1, 303, "A.a1.z.Договір z"},
    };
    int64_t answer = 0;
    EXPECT_EQ(Text(1, &answer), "");
    EXPECT_EQ(answer, 0);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " mode " + std::to_string(c.mode));
        ASSERT_TRUE(GoTo(c.item));
        EXPECT_EQ(Text(c.mode, &answer, c.numbered), c.text);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(AnalyticCardOutlineTest, LevelListsAndInsertRequestsFollowTheCurrentChain) {
    Open();
    ASSERT_TRUE(GoTo(301));
    uint32_t items[3] = {};
    // Item 0 stands for the current item, whose own level comes back as 0: the cursor on 301 gives
    // {1, 11, 0}. A named item gives its full path, as 302 does below, without the cursor being on
    // it.
    EXPECT_EQ(Call<cards::f_AnlGetLevelList_>(0, uint64_t{0}, items, 3), 1);
    EXPECT_EQ(std::vector<uint32_t>(items, items + 3), (std::vector<uint32_t>{1, 11, 0}));
    EXPECT_EQ(Call<cards::f_AnlGetLevelList_>(0, uint64_t{302}, items, 3), 1);
    EXPECT_EQ(std::vector<uint32_t>(items, items + 3), (std::vector<uint32_t>{2, 12, 22}));
    char request[kWidth] = {};
    EXPECT_EQ(Call<cards::f_AnlGetInsertRequest_>(0, request, kWidth), 1);
    EXPECT_STREQ(request, "101/1/A/Фонд А|201/11/a1/Стаття 1|301/21/x/Договір x");
    // The chain cut above the current item.
    ASSERT_EQ(Call<cards::f_AnlDelete_>(0, uint64_t{201}, uint8_t{2}), 1);
    EXPECT_EQ(Call<cards::f_AnlGetInsertRequest_>(0, request, kWidth), 0);
    Call<cards::f_AnlResetTree_>(0);
    EXPECT_EQ(Call<cards::f_AnlGetLevelList_>(0, uint64_t{0}, items, 3), 0);
}

TEST_F(AnalyticCardOutlineTest, ATakenOutItemsNeighbourBecomesCurrent) {
    struct Case {
        std::vector<uint64_t> path;
        const char* place;
        uint64_t lastChange;
        std::vector<uint64_t> root, under201;
    };
    // A path runs from the top down and ends with the item to take out. The next sibling becomes
    // current (301 gives 303), or the previous one when there is no next (303 gives 301).
    const Case cases[] = {
        {{101, 201, 301}, "201/303", 303, {101, 102}, {303}},
        {{101, 201, 303}, "201/301", 301, {101, 102}, {301}},
        // The only children up to level 1 go; the cursor ends beside the level-1 item.
        {{102, 202, 302}, "0/101", 0, {101}, {301, 303}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.back());
        // Opening again brings back what the previous case took out; the third case relies on this
        // when it expects both 301 and 303 under 201.
        Open();
        EXPECT_EQ(Call<cards::f_AnlRemoveFromTree_>(0, c.path.data(), static_cast<int32_t>(c.path.size())), 1);
        EXPECT_EQ(Place(), c.place);
        EXPECT_EQ(Cursor().lastChange, c.lastChange);
        EXPECT_EQ(Children(0), c.root);
        EXPECT_EQ(Children(201), c.under201);
        EXPECT_TRUE(OnServer(c.path.back()));
    }
    EXPECT_EQ(Call<cards::f_AnlRemoveFromTree_>(0, nullptr, 0), 0);
}

// The owner left without children is deleted only when nothing refers to it.
TEST_F(AnalyticCardOutlineTest, DeletingAnOnlyChildDeletesItsUnusedOwner) {
    struct Case {
        const char* uses;
        bool ownerKept;
    };
    const Case cases[] = {{"", false}, {"INSERT INTO Vbl (Vbl_Rcd, Vbl_Anl) VALUES (1, 202)", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uses);
        // The first case deletes 202 and 302 from XANL, so both are written again for the second.
        // Deleting them beforehand keeps the first pass, where they still exist, from inserting
        // them twice.
        Database().Execute(
            "DELETE FROM Vbl; DELETE FROM XANL WHERE XANL_RCD IN (202, 302);"
            "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm) VALUES"
            " (202, 5, 2, 102, 'b1', 12, 'Стаття 2'), (302, 5, 3, 202, 'y', 22, 'Договір y')");
        if (*c.uses != '\0') Database().Execute(c.uses);
        ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
        ASSERT_EQ(LoadLevel({}, false), 1);
        Open();
        ASSERT_TRUE(GoTo(302));
        ASSERT_EQ(Call<cards::f_AnlDeleteItem_>(0, uint64_t{302}, uint8_t{3}), 1);
        EXPECT_FALSE(OnServer(302));
        EXPECT_EQ(OnServer(202), c.ownerKept);
        // The deletion climbs one owner at most here: 102 stays even when 202, its only child, is
        // deleted.
        EXPECT_TRUE(OnServer(102));
        // The cursor's node is gone: it stands on the owner in the owner's own list.
        EXPECT_EQ(Place(), "102/202");
        EXPECT_EQ(Cursor().lastChange, 0U);
        EXPECT_EQ(Children(202), std::vector<uint64_t>{});
    }
}

TEST_F(AnalyticCardOutlineTest, DeletingOneOfSeveralChildrenMovesToItsNeighbour) {
    Open();
    ASSERT_TRUE(GoTo(303));
    ASSERT_EQ(Call<cards::f_AnlDeleteItem_>(0, uint64_t{303}, uint8_t{3}), 1);
    EXPECT_FALSE(OnServer(303));
    EXPECT_EQ(Place(), "201/301");
    // The last change names the neighbour that took the cursor, not the deleted item. It is 0 when
    // no sibling was left.
    EXPECT_EQ(Cursor().lastChange, 301U);
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{301, 302}));
}

// The receivers' objects by kind and reference.
int ReadObject(int16_t kind, int32_t* reference, MeroFD* code, MeroFD* name, int, int) {
    struct Object {
        int16_t kind;
        int32_t reference;
        const char* code;
        const char* name;
    };
    // References 1, 11 and 21 are those of the items 101, 201 and 301 already on the card.
    // References 3, 13 and 25 form the path that the last test has created.
    static constexpr Object kObjects[] = {{10, 1, "A", "Фонд А"},     {20, 11, "a1", "Стаття 1"},
                                          {30, 21, "x", "Договір x"}, {10, 3, "C", "Фонд В"},
                                          {20, 13, "c1", "Стаття 3"}, {30, 25, "v", "Договір v"}};
    for (const Object& object : kObjects) {
        if (object.kind != kind || object.reference != *reference) continue;
        host::WriteTextField(code, object.code);
        host::WriteTextField(name, object.name);
        return 1;
    }
    return 0;
}

// A path of existing items puts back what the tree lacks and leaves the cursor where it is.
TEST_F(AnalyticCardOutlineTest, AnExistingPathFromALevelListRefillsTheTree) {
    Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_XReadAnlNm_>(&ReadObject);
    Open();
    const uint64_t taken[] = {101, 201, 301};
    ASSERT_EQ(Call<cards::f_AnlRemoveFromTree_>(0, taken, 3), 1);
    // The cursor is put outside the path, so a move made by the insert would show.
    ASSERT_TRUE(GoTo(302));
    const uint32_t references[] = {1, 11, 21};
    int32_t status = -1;
    EXPECT_EQ(Call<cards::f_AnlInsertFromList_>(0, references, 3, &status), 301);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Children(201), (std::vector<uint64_t>{301, 303}));
    EXPECT_EQ(Place(), "202/302");
    EXPECT_EQ(Call<cards::f_AnlInsertFromList_>(0, references, 0, &status), 0);
    EXPECT_EQ(status, 6);
}

TEST_F(AnalyticCardOutlineTest, ACreatedPathIsShownWithTheCursorOnItsDeepestItem) {
    Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_XReadAnlNm_>(&ReadObject);
    Open();
    const uint32_t references[] = {3, 13, 25};
    int32_t status = -1;
    // Status 0 marks a created path, where 1 marked an existing one. The new item's number is not
    // known beforehand, so the cursor is compared with the answer itself.
    const int64_t created = Call<cards::f_AnlInsertFromList_>(0, references, 3, &status);
    ASSERT_EQ(status, 0);
    ASSERT_NE(created, 0);
    EXPECT_EQ(Cursor().item, static_cast<uint64_t>(created));
    EXPECT_EQ(Cursor().lastChange, static_cast<uint64_t>(created));
    EXPECT_EQ(Cursor().lastChangeLevel, 3);
    EXPECT_EQ(Children(0).size(), 3U);
    int64_t answer = 0;
    EXPECT_EQ(Text(2, &answer), "C.c1.v.Договір v");
}

}  // namespace
}  // namespace velta::test
