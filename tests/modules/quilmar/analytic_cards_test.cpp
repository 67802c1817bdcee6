// The analytic-card engine through TestQuilmarRoutines: cards and their levels read once into the
// card cache, items loaded whole or by number with their ancestors into the level table and
// XAnlCashe, items found by the codes of their path, and each engine's own stop signal.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analytic_cards_fixture.h"
#include "child_process.h"
#include "core/linker.h"
#include "core/loader.h"
#include "id_batches.h"
#include "maltorn/boxes.h"
#include "platform/database/db_object.h"
#include "platform/platform.h"
#include "quilmar_fixture.h"
#include "sqldata/sql_data.h"
#include "storage/catalogue.h"
#include "storage/record_locks.h"
#include "storage/schema_files.h"
#include "storage/storage_error.h"
#include "storage/write_faults.h"
#include "tables/text_fields.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/crc32.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

using storage::testing::Channel;
using storage::testing::ChildProcess;

// Each case names the card to load, the answer, the card the engine then holds as current and its
// level count. Card 5 answers 1 and becomes current with 3 levels. Card 6 answers 0 and the
// current card stays 0, yet its level count of 2 is left in the view, so numLvl alone does not
// tell that a card is usable. Cards 99 and 0 leave both at 0.
TEST_F(AnalyticCardsTest, ACardIsCurrentOnlyWithItsLevels) {
    struct Case {
        uint16_t card;
        int32_t answer;
        uint16_t current;
        uint8_t levels;
    };
    const Case cases[] = {{5, 1, 5, 3}, {6, 0, 0, 2}, {99, 0, 0, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // Card 0 gives each case an engine without a current card, so a refused card must show 0
        // and not the card of the case before.
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{0}), 1);
        EXPECT_EQ(Call<cards::f_AnlLoadCard_>(0, c.card, 0), c.answer);
        const cards::EngineView view = View();
        EXPECT_EQ(view.card, c.current);
        EXPECT_EQ(view.numLvl, c.levels);
    }
    // The card cache serves the levels in level order; the name comes with them.
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    EXPECT_EQ(View().receivers, 3);
    EXPECT_STREQ(View().name, "Картка");
}

// A subtree copied from XAnl holds every item below its owner at any depth, and none of another branch;
// the source stays where it stood.
TEST_F(AnalyticCardsTest, ASubtreeCopyTakesEveryItemBelowTheOwner) {
    // Owner 201 yields only the level under it, 101 yields two levels, the leaf 301 none. Owner 0
    // stands above the top items and takes the items of both cards, 701 and 702 of card 7
    // included. The expected lists are in ascending number order.
    const struct {
        int64_t owner;
        std::vector<int64_t> items;
    } cases[] = {
        {101, {201, 301, 303}},
        {201, {301, 303}},
        {0, {101, 102, 201, 202, 301, 302, 303, 701, 702}},
        {301, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        std::vector<int64_t> items(16);
        const int32_t count = Call<cards::f_AnlCopySubtree_>(c.owner, items.data(), 16);
        // A negative count means that the source cursor was not where it had been. The check has
        // to stop the test here, because the resize below would turn a negative count into a huge
        // size.
        ASSERT_GE(count, 0) << "the source moved";
        items.resize(static_cast<size_t>(count));
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(AnalyticCardsTest, TheCurrentCardIsNotReloadedWithoutTheFlag) {
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({}, false), 1);
    // The update has no WHERE, so every card row now says one level. A reread of card 5 or card 7
    // would therefore show in the view as numLvl 1 instead of 3.
    Database().Execute("UPDATE AnlCard SET AnlCrd_Nm = 'Інша', AnlCrd_NumLvl = 1");
    EXPECT_EQ(Call<cards::f_AnlLoadCard_>(0, uint16_t{5}, 0), 0);
    // Without the flag even another card is turned down while one is current: the answer is 0 and
    // the engine stays on card 5.
    EXPECT_EQ(Call<cards::f_AnlLoadCard_>(0, uint16_t{7}, 0), 0);
    EXPECT_EQ(View().card, 5);
    EXPECT_EQ(View().numLvl, 3);
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{301, 302, 303}));
}

// A null list loads the whole card. The same items must then be readable in three ways: by number
// from the level table, as "code/name" from the cache table, and as separate texts through
// f_AnlItemTexts_.
TEST_F(AnalyticCardsTest, TheWholeCardFillsEveryLevelAndTheCacheTable) {
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({}, false), 1);
    EXPECT_EQ(Items(5, 1), (std::vector<uint64_t>{101, 102}));
    EXPECT_EQ(Items(5, 2), (std::vector<uint64_t>{201, 202}));
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{301, 302, 303}));
    EXPECT_EQ(CachedName(201), "a1/Стаття 1");
    char code[kWidth] = {};
    char name[kWidth] = {};
    ASSERT_EQ(Call<cards::f_AnlItemTexts_>(uint16_t{5}, uint8_t{2}, uint64_t{201}, code, name, kWidth), 1);
    EXPECT_STREQ(code, "a1");
    EXPECT_STREQ(name, "Стаття 1");
    // Loaded items are not read again while no reload is pending.
    Database().Execute("DELETE FROM XANL");
    // The server table is empty by now, so a load that went back to it would find no items. Level
    // 3 still answering with three items shows that the loaded ones were used.
    EXPECT_EQ(LoadLevel({}, false), 1);
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{301, 302, 303}));
}

// Item 702 lies on a level that card 7 does not have. The load still answers 1 and keeps 701, read
// before it, but 702 reaches neither the level table nor the cache table.
TEST_F(AnalyticCardsTest, ARowDeeperThanTheCardEndsTheWholeCardLoad) {
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{7}), 1);
    ASSERT_EQ(LoadLevel({}, false), 1);
    EXPECT_EQ(Items(7, 1), (std::vector<uint64_t>{701}));
    EXPECT_EQ(Items(7, 2), (std::vector<uint64_t>{}));
    EXPECT_EQ(CachedName(702), "(none)");
}

TEST_F(AnalyticCardsTest, ItemsByNumberComeWithTheirAncestors) {
    struct Case {
        std::vector<uint64_t> ids;
        std::vector<uint64_t> level1, level2, level3;
    };
    // Asking for 302 brings its owner 202 and that one's owner 102. Items 301 and 303 share their
    // chain, so 201 and 101 appear once each. The number 0 is no item: the load succeeds and fills
    // nothing.
    const Case cases[] = {
        {{302}, {102}, {202}, {302}},
        {{301, 303}, {101}, {201}, {301, 303}},
        {{0}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids.front());
        // Items stay loaded until a reset. Without this one the second case would still find 102,
        // 202 and 302 of the first.
        ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
        EXPECT_EQ(LoadLevel(c.ids), 1);
        EXPECT_EQ(Items(5, 1), c.level1);
        EXPECT_EQ(Items(5, 2), c.level2);
        EXPECT_EQ(Items(5, 3), c.level3);
    }
}

// The seek by number loads the stored row into the buffer the fetched row is in: the fetched
// values must be the ones written.
TEST_F(AnalyticCardsTest, AReloadWritesTheServersValuesIntoTheCacheTable) {
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({301}), 1);
    ASSERT_EQ(CachedName(101), "A/Фонд А");
    // The first load has already left a row for 101 in the cache table, so the second load meets a
    // stored row with the old code and name when it seeks that number.
    Database().Execute("UPDATE XANL SET XAnl_Cd = 'A2', XAnl_Nm = 'Новий' WHERE XAnl_Rcd = 101");
    // Loaded items are not read again by themselves; the reset is what sends the next load back to
    // the server.
    ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{5}), 1);
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({301}), 1);
    EXPECT_EQ(CachedName(101), "A2/Новий");
}

TEST_F(AnalyticCardsTest, APathIsFoundByItsCodesInEitherCase) {
    struct Case {
        const char* codes;
        int32_t mode;
        int64_t item;
    };
    // In mode 0 the path must reach the card's last level: "A|a1" finds nothing, while mode 2
    // answers the deepest item reached, 201. Codes are matched under their owner, so "A|b1|y"
    // fails although b1 exists under B. An unknown last code, as in "B|b1|q", gives 0.
    const Case cases[] = {
        {"A|a1|x", 0, 301}, {"a|A1|X", 0, 301}, {"A|a1", 0, 0},   {"A|a1", 2, 201},
        {"A|b1|y", 0, 0},   {"B|b1|y", 1, 302}, {"B|b1|q", 0, 0},
    };
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({}, false), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        EXPECT_EQ(Call<cards::f_AnlFindByCodes_>(0, c.codes, c.mode), c.item);
    }
}

TEST_F(AnalyticCardsTest, SwitchingCardsKeepsOrRestoresTheCurrentOne) {
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({}, false), 1);
    // Switching to the card that is already current leaves its items loaded.
    EXPECT_EQ(Call<cards::f_AnlSwitchCard_>(0, uint16_t{5}, nullptr, -1), 1);
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{301, 302, 303}));
    // Card 6 cannot become current, so the switch answers 0 and has to put card 5 back; otherwise
    // the engine would be left without a usable card.
    EXPECT_EQ(Call<cards::f_AnlSwitchCard_>(0, uint16_t{6}, nullptr, -1), 0);
    EXPECT_EQ(View().card, 5);
    // A successful switch also loads the new card: item 701 is there without a separate LoadLevel
    // call.
    EXPECT_EQ(Call<cards::f_AnlSwitchCard_>(0, uint16_t{7}, nullptr, -1), 1);
    EXPECT_EQ(View().card, 7);
    EXPECT_EQ(Items(7, 1), (std::vector<uint64_t>{701}));
}

// One engine's end must not signal another engine's stop.
TEST_F(AnalyticCardsTest, EachEngineHasItsOwnStopSignal) {
    // The first argument is the engine's slot. Both slots hold card 5, so the two engines differ
    // in nothing but the slot when one of them is replaced.
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(Call<cards::f_AnlEngine_>(1, uint16_t{5}), 1);
    // The slot's former engine is destroyed and signals its stop.
    ASSERT_EQ(Call<cards::f_AnlEngine_>(1, uint16_t{0}), 1);
    // Slot 0 must not see the stop of slot 1's former engine, and neither must the new engine that
    // took its place in slot 1.
    EXPECT_EQ(View(0).stopSignalled, 0);
    EXPECT_EQ(View(1).stopSignalled, 0);
}

// Writes the rights flags with which a load leaves out item 303, which is marked deleted.
uint32_t HideDeleted(int, int, void*, uint32_t, int32_t, uint32_t* flags) {
    *flags = 4;
    return 1;
}

// Writes the rights flags with which item 303 is loaded along with the others.
uint32_t ShowDeleted(int, int, void*, uint32_t, int32_t, uint32_t* flags) {
    *flags = 3;
    return 1;
}

TEST_F(AnalyticCardsTest, AnOpenedCardShowsDeletedItemsUnlessTheRightsHideThem) {
    // The replacement comes before the first card is opened, because the module keeps a procedure
    // once it has resolved it.
    Host().linker().HostModule("HOLVEN").Replace<decl::holven::f_GetAccessObjectAdv_>(&ShowDeleted);
    uint8_t levels = 0;
    // f_AnlOpenCard_ answers the other way round from the load routines: 0 means opened and 1
    // means that the card could not be opened. A missing card is reported through the answer
    // alone, with no box.
    EXPECT_EQ(Call<cards::f_AnlOpenCard_>(uint16_t{99}, &levels, nullptr, -1), 1);
    EXPECT_EQ(levels, 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Call<cards::f_AnlOpenCard_>(uint16_t{5}, &levels, nullptr, -1), 0);
    EXPECT_EQ(levels, 3);
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{301, 302, 303}));
}

TEST_F(AnalyticCardsTest, RightsThatHideDeletedItemsKeepThemOutOfTheLoad) {
    Host().linker().HostModule("HOLVEN").Replace<decl::holven::f_GetAccessObjectAdv_>(&HideDeleted);
    uint8_t levels = 0;
    EXPECT_EQ(Call<cards::f_AnlOpenCard_>(uint16_t{5}, &levels, nullptr, -1), 0);
    // The only difference from the opening with ShowDeleted is that 303 is absent; its siblings
    // and the level count do not depend on the rights.
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{301, 302}));
}

// With the argument 1 the routine prepares the statement and answers 1, also when it is called
// again. With 0 it only asks, and answers 0 both before the first preparation and after a cache
// reset.
TEST_F(AnalyticCardsTest, TheRestoreStatementIsPreparedOnceAndDroppedWithTheCache) {
    EXPECT_EQ(Call<cards::f_AnlRestoreStatement_>(0), 0);
    EXPECT_EQ(Call<cards::f_AnlRestoreStatement_>(1), 1);
    EXPECT_EQ(Call<cards::f_AnlRestoreStatement_>(1), 1);
    ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{5}), 1);
    EXPECT_EQ(Call<cards::f_AnlRestoreStatement_>(0), 0);
}

// Gives a mark count of one for whatever set is asked about, which makes the host's set count as
// in use.
int HostMarks(uint32_t, int) { return 1; }

// While the host's mark set is in use nothing is read by number, and the cache table is left as found.
TEST_F(AnalyticCardsTest, ALoadByNumberLeavesTheCacheTableAsItFoundIt) {
    Host().linker().HostModule("QUENTAR").Replace<decl::quentar::s_SizeMarker_>(&HostMarks);
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    // A nonzero argument selects that index of the cache table; 0 only reads the current one back.
    // Index 3 is set before the load so that a load which moved the table and did not restore it
    // would show in the last check.
    ASSERT_EQ(Call<cards::f_AnlCacheIndex_>(3), 3);
    EXPECT_EQ(LoadLevel({301}), 1);
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{}));
    EXPECT_EQ(Call<cards::f_AnlCacheIndex_>(0), 3);
}

// Card 5 loaded whole, with a childless level-1 item whose name sorts first.
class AnalyticCardTreeTest : public AnalyticCardsTest {
protected:
    // Item 103 goes into the table before the engine loads the card, as a row added later would
    // need a reset to be seen. Its code C sorts after A and B while its name sorts before the
    // others, so an order by code and an order by name give different lists.
    void SetUp() override {
        AnalyticCardsTest::SetUp();
        Database().Execute(
            "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm, XAnl_Del)"
            " VALUES (103, 5, 1, 0, 'C', 3, 'Аванс', 0)");
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
        ASSERT_EQ(LoadLevel({}, false), 1);
    }
    // Builds the tree for a filter of codes separated by bars, null meaning no filter, and returns
    // its items in the order listed. A negative answer is treated as an empty tree.
    std::vector<uint64_t> Tree(const char* codes) {
        std::vector<uint64_t> items(32);
        const int32_t count = Call<cards::f_AnlBuildTree_>(0, codes, items.data(), 32);
        items.resize(static_cast<size_t>(std::max(count, 0)));
        return items;
    }
    // Lists everything below an item, with siblings ordered by code in mode 1 and by name in mode
    // 2. The nodes must have been built by f_AnlBuildNodes_ first; an unknown item gives an empty
    // list.
    std::vector<uint64_t> Children(uint64_t rcd, int32_t mode) {
        std::vector<uint64_t> items(32);
        const int32_t count = Call<cards::f_AnlCollectChildren_>(0, rcd, mode, items.data(), 32);
        items.resize(static_cast<size_t>(std::max(count, 0)));
        return items;
    }
    // Pairs the two parallel arrays the routine fills, key by key, into a map, so that the
    // comparisons do not depend on the order in which the index holds its entries.
    std::map<uint64_t, uint64_t> CodeIndex(uint8_t level) {
        uint64_t keys[32] = {};
        uint64_t rcds[32] = {};
        const int32_t count = Call<cards::f_AnlCodeIndex_>(uint16_t{5}, level, keys, rcds, 32);
        std::map<uint64_t, uint64_t> index;
        for (int32_t i = 0; i < count; ++i) index[keys[i]] = rcds[i];
        return index;
    }
};

// A filtered tree holds the chains down to the deepest level that match every given code, each
// item once under its owner.
TEST_F(AnalyticCardTreeTest, TheTreeListsTheMatchingChainsInPreOrder) {
    struct Case {
        const char* codes;
        std::vector<uint64_t> items;
    };
    const std::vector<uint64_t> whole = {101, 201, 301, 303, 102, 202, 302, 103};
    // An empty code matches anything, so "||" is the same as no filter and "||x" restricts the
    // last level only. Without a filter the childless 103 is listed; with "C" it is dropped,
    // because its chain never gets down to level 3. "A|b1" is empty since b1 belongs to B.
    const Case cases[] = {
        {nullptr, whole},
        {"||", whole},
        {"A", {101, 201, 301, 303}},
        {"||x", {101, 201, 301}},
        {"|a1|z", {101, 201, 303}},
        {"B|b1", {102, 202, 302}},
        {"C", {}},
        {"A|b1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes != nullptr ? c.codes : "(none)");
        EXPECT_EQ(Tree(c.codes), c.items);
    }
}

TEST_F(AnalyticCardTreeTest, ChildrenAreCollectedByCodeOrByName) {
    struct Case {
        uint64_t rcd;
        int32_t mode;
        std::vector<uint64_t> items;
    };
    // From the top, mode 2 moves 103 to the front on its name, and 101 and 102 follow with their
    // own subtrees still in place behind them. A leaf and the unknown number 999 both give
    // nothing.
    const Case cases[] = {
        {0, 1, {101, 201, 301, 303, 102, 202, 302, 103}},
        {0, 2, {103, 101, 201, 301, 303, 102, 202, 302}},
        {201, 1, {301, 303}},
        {301, 1, {}},
        {999, 1, {}},
    };
    ASSERT_EQ(Call<cards::f_AnlBuildNodes_>(0, nullptr), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rcd) + " " + std::to_string(c.mode));
        EXPECT_EQ(Children(c.rcd, c.mode), c.items);
    }
}

// Two items of one code under one owner are both children without a filter.
TEST_F(AnalyticCardTreeTest, ItemsOfOneCodeUnderOneOwnerAreBothShown) {
    Database().Execute(
        "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm, XAnl_Del)"
        " VALUES (304, 5, 3, 201, 'x', 24, 'Договір x2', 0)");
    // The new row 304 was written after SetUp had loaded the card, so the cache has to be reset
    // and the card loaded again before the nodes are built.
    ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{5}), 1);
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({}, false), 1);
    ASSERT_EQ(Call<cards::f_AnlBuildNodes_>(0, nullptr), 1);
    std::vector<uint64_t> children = Children(201, 1);
    // Items 301 and 304 have the same code x, so either may come first and only these two are
    // sorted. Item 303 is left where it stood, which keeps the check that code z comes after both.
    std::sort(children.begin(), children.begin() + 2);
    EXPECT_EQ(children, (std::vector<uint64_t>{301, 304, 303}));
}

// Computes the expected key as one CRC-32 run on over two pieces: the bytes of the code without a
// terminator, then the eight bytes of the owner's number. For item 201 that is "a1" followed by
// 101, so the same code under another owner gets another key.
uint64_t CodeKey(const std::string& code, uint64_t owner) {
    return rt::Crc32Update(rt::Crc32Update(0, code.data(), static_cast<uint32_t>(code.size())), &owner, sizeof owner);
}

TEST_F(AnalyticCardTreeTest, TheCodeIndexKeysACodeWithItsOwner) {
    // With a filter the routine answers 1 but builds no index; only the call without one fills it.
    // Top items are keyed with owner 0, as C is below.
    ASSERT_EQ(Call<cards::f_AnlBuildCodeIndex_>(0, "A"), 1);
    EXPECT_TRUE(CodeIndex(1).empty());
    ASSERT_EQ(Call<cards::f_AnlBuildCodeIndex_>(0, nullptr), 1);
    EXPECT_EQ(CodeIndex(2), (std::map<uint64_t, uint64_t>{{CodeKey("a1", 101), 201}, {CodeKey("b1", 102), 202}}));
    EXPECT_EQ(CodeIndex(1).at(CodeKey("C", 0)), 103u);
    // Once the tree is built the index is left alone.
    ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{5}), 1);
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    ASSERT_EQ(LoadLevel({}, false), 1);
    ASSERT_EQ(Call<cards::f_AnlBuildNodes_>(0, nullptr), 1);
    // The answer is again 1 although nothing is built, so a caller cannot tell from it that the
    // index has entries.
    ASSERT_EQ(Call<cards::f_AnlBuildCodeIndex_>(0, nullptr), 1);
    EXPECT_TRUE(CodeIndex(2).empty());
}

TEST_F(AnalyticCardTreeTest, AnItemsPathAndAncestorsComeFromTheLoadedLevels) {
    struct Case {
        uint64_t rcd;
        int64_t answer;
        const char* text;
    };
    // The text is the code of each level and then the name of the last level's item, joined by
    // dots. Item 201 ends at level 2, so both the third code and the name are replaced by their
    // fillers. The unknown 999 is answered with its own number, so the answer does not show that
    // the item was found.
    const Case cases[] = {
        {301, 301, "A.a1.x.Договір x"},
        {201, 201, "A.a1.<<<Пусто>>>.<<<Неразобранная>>>"},
        {999, 999, "<<<Пусто>>>.<<<Пусто>>>.<<<Пусто>>>.<<<Неразобранная>>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rcd);
        char text[kWidth] = {};
        EXPECT_EQ(Call<cards::f_AnlPathText_>(0, c.rcd, text, kWidth), c.answer);
        EXPECT_STREQ(text, c.text);
    }
    struct Ancestor {
        uint64_t rcd;
        uint8_t level;
        int64_t found;
    };
    // Level 0 and the item's own level both give the item itself, provided it is loaded. A level
    // below the item's own, as for 101 and level 2, gives 0, and so does an unknown item.
    const Ancestor ancestors[] = {{301, 0, 301}, {301, 1, 101}, {301, 2, 201}, {301, 3, 301}, {999, 0, 0}, {101, 2, 0}};
    for (const Ancestor& a : ancestors) {
        SCOPED_TRACE(std::to_string(a.rcd) + " " + std::to_string(a.level));
        EXPECT_EQ(Call<cards::f_AnlFindAncestor_>(0, a.rcd, a.level), a.found);
    }
}

// The dictionaries know every object: its code is "K" and its reference. The editor reads the
// objects of its levels in level order: "kind:reference" each.
std::string g_objectsRead;
int ReadObjectByReference(int16_t kind, int32_t* reference, MeroFD* code, MeroFD* name, int, int) {
    // Records the reads in call order with a space between them, which lets the test check both
    // which objects were read and in what sequence.
    g_objectsRead += (g_objectsRead.empty() ? "" : " ") + std::to_string(kind) + ":" + std::to_string(*reference);
    host::WriteTextField(code, "K" + std::to_string(*reference));
    host::WriteTextField(name, "Object " + std::to_string(*reference));
    return 1;
}

// The editor gets each level of the card with the reference of the path's item on it, 0 where the
// path skips the level; a path cut above a found item opens nothing.
TEST_F(AnalyticCardTreeTest, TheItemEditorShowsAnItemsPath) {
    Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_XReadAnlNm_>(ReadObjectByReference);
    struct Case {
        uint64_t rcd;
        const char* read;          // nullptr: the editor is not opened
        const char* currentLevel;  // the row it opens on: the first without an item, else the last
        const char* currentCode;
        bool cutAbove = false;  // item 201 deleted first
    };
    // Item 301 has the references 1, 11 and 21 on its three levels, read under kinds 10, 20 and
    // 30. For 201 the third level has no reference, so nothing is read for it and its code is
    // blank. The unknown 999 opens an empty editor on the first row, whereas 0 opens none.
    const Case cases[] = {
        {301, "10:1 20:11 30:21", "Договір", "K21"},
        {201, "10:1 20:11", "Договір", ""},
        {999, "", "Фонд", ""},
        {0, nullptr, nullptr, nullptr},
        {301, nullptr, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rcd) + (c.cutAbove ? " cut" : ""));
        // The deletion is not undone and the card is not loaded again between the cases, so the
        // case that cuts the path has to come last.
        if (c.cutAbove) {
            ASSERT_EQ(Call<cards::f_AnlDelete_>(0, uint64_t{201}, uint8_t{2}), 1);
        }
        g_objectsRead.clear();
        // The script is laid down before the call, because the editor takes its input while
        // f_AnlEdit_ is running. Cases that must not open it lay down nothing.
        if (c.read != nullptr) {
            Host().windows().script().Expect("grid", "hidden").ExpectText("level", c.currentLevel);
            Host().windows().script().ExpectText("code", c.currentCode).Press(kEventEsc);
        }
        // Leaving the editor with Esc still answers 1; 0 means that it was never opened.
        EXPECT_EQ(Call<cards::f_AnlEdit_>(0, c.rcd), c.read != nullptr ? 1 : 0);
        EXPECT_EQ(g_objectsRead, c.read != nullptr ? c.read : "");
        const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "form FIN\\wXAnlEdt opened"), c.read != nullptr ? 1 : 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
        // The transcript gathers the notes of all cases, so it is emptied here to let the next one
        // count only its own form opening.
        Host().transcript().Clear();
    }
}

// A row the server keeps stays loaded: the tree must not lose an item that still exists.
TEST_F(AnalyticCardTreeTest, ADeleteTheServerRefusesKeepsTheItem) {
    Database().Execute(
        "CREATE TRIGGER KeepY BEFORE DELETE ON XANL WHEN old.XAnl_Rcd = 302 BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // Row 303 is gone before its deletion is asked for. With the trigger guarding 302, the loop
    // meets an ordinary delete, a refused one and one that finds no row.
    Database().Execute("DELETE FROM XANL WHERE XAnl_Rcd = 303");
    // All three calls answer 1, the refused one too. What happened can be seen only in the loaded
    // level: 301 and the already missing 303 leave it, 302 stays.
    for (const uint64_t rcd : {301, 302, 303}) ASSERT_EQ(Call<cards::f_AnlDelete_>(0, uint64_t{rcd}, uint8_t{3}), 1);
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{302}));
    storage::Statement left = Database().Prepare("SELECT group_concat(XAnl_Rcd) FROM XANL WHERE XAnl_Lvl = 3");
    ASSERT_TRUE(left.Step());
    // With a single row left the joined text is just "302", which reads as that number.
    EXPECT_EQ(left.ColumnInt(0), 302);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error | SQL statement pErQ failed:\nkept"});
}

// One object of a dictionary, found by its kind together with either its reference or its code.
// The kind is the type of the receiver on the card's level.
struct DictionaryEntry {
    int16_t kind;
    int32_t reference;
    const char* code;
    const char* name;
};

// The receivers' dictionaries: reference 11's code is no longer the code its item was made with.
constexpr DictionaryEntry kDictionary[] = {
    {10, 1, "A", "Фонд А"},     {10, 3, "C", "Фонд В"},     {20, 11, "a1new", "Стаття 1"}, {20, 13, "c1", "Стаття 3"},
    {30, 21, "x", "Договір x"}, {30, 24, "w", "Договір w"}, {30, 25, "v", "Договір v"},    {1500, 41, "d", "Власний"},
};

// Looks an object up by code when byCode is nonzero and by reference otherwise, then writes back
// reference, code and name together. Kind 20 with reference 11 gives "a1new". An object that is
// not listed answers 0 and leaves the caller's fields as they were.
int ReadDictionary(int16_t kind, int32_t* reference, MeroFD* code, MeroFD* name, int byCode, int) {
    const std::string wanted = host::ReadTextField(code);
    for (const DictionaryEntry& entry : kDictionary) {
        if (entry.kind != kind || (byCode != 0 ? wanted != entry.code : *reference != entry.reference)) continue;
        *reference = entry.reference;
        host::WriteTextField(code, entry.code);
        host::WriteTextField(name, entry.name);
        return 1;
    }
    return 0;
}

// InsertCrt's status and answer, and the path as it left it.
struct Answer {
    // The cases below show 0 for a path with something created, 1 for nothing created, 2 for an
    // object the dictionary does not know, 3 for a failed creation, 4 for an item awaiting
    // deletion and 6 for an empty path. With 1 the item tells the rest: nonzero when the path was
    // found, 0 when access was refused.
    int32_t status;
    int64_t item;
    // One part for each level, separated by bars, each written as item number, reference, code and
    // name with slashes between them.
    std::string path;
    bool operator==(const Answer&) const = default;
};

// GoogleTest uses this to print both answers when a comparison fails, instead of their raw bytes.
std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << answer.status << " " << answer.item << " " << answer.path;
}

// Card 5 loaded whole, the dictionaries above, the SQL protocol on.
class AnalyticCardInsertTest : public AnalyticCardsTest {
protected:
    void SetUp() override {
        AnalyticCardsTest::SetUp();
        Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_XReadAnlNm_>(&ReadDictionary);
        // With this flag the engine writes its failures to the protocol, which
        // AMissingNameIsProtocolledWithoutABox reads from the transcript.
        Host().linker().Table()->flags |= kLinkerFlagSqlProtocol;
        Database().Execute(
            "INSERT INTO AnlCard (AnlCrd_Rcd, AnlCrd_Nm, AnlCrd_NumLvl) VALUES (8, 'Власна', 1);"
            "INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Nmr, AnlCrdR_Type, AnlCrdR_Nm) VALUES (8, 1, 1500, "
            "'Довідник')");
        Open(5);
    }
    // Drops what was loaded and reads the card afresh. The tests call it after changing XANL
    // directly, since the engine would otherwise go on with items the table no longer has.
    void Open(uint16_t card) {
        ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, card), 1);
        ASSERT_EQ(LoadLevel({}, false), 1);
    }
    Answer Insert(const char* path) {
        // Status starts at -1, which is none of the expected answers, so a routine that never set
        // it would fail the comparison.
        Answer answer{-1, 0, {}};
        char written[kWidth] = {};
        answer.item = Call<cards::f_AnlInsertCrt_>(0, path, &answer.status, written, kWidth);
        answer.path = written;
        return answer;
    }
    // Returns the matching rows as "number:owner:code" in number order, separated by spaces. The
    // condition is put into the statement as it stands. An aggregate over no rows still returns
    // one row, so no match reads as an empty string.
    std::string ServerRows(const char* where) {
        storage::Statement rows = Database().Prepare(
            std::string("SELECT group_concat(XANL_RCD || ':' || XANL_OWN || ':' || trim(XANL_CD), ' ') FROM "
                        "(SELECT * FROM XANL WHERE ") +
            where + " ORDER BY XANL_RCD)");
        return rows.Step() ? storage::TextOf(rows.Column(0)) : "";
    }
};

TEST_F(AnalyticCardInsertTest, APathIsReusedWhereItExistsAndCreatedWhereNot) {
    struct Case {
        const char* path;
        Answer answer;
        const char* created;  // the card's server rows numbered above 700
    };
    // A path given with matching item numbers is found as it stands and gets no names, hence the
    // trailing slashes. With 0 for the number the item is looked up by reference, and with 0 for
    // the reference as well the object is looked up by code. When a later level fails, the levels
    // before it have their texts filled in but their numbers stay 0.
    const Case cases[] = {
        {"101/1/A|201/11/a1|301/21/x", {1, 301, "101/1/A/|201/11/a1/|301/21/x/"}, ""},
        {"", {6, 0, ""}, ""},
        // Found by reference, though the dictionary's code is no longer the item's.
        {"0/1/|0/11/", {1, 201, "101/1/A/Фонд А|201/11/a1new/Стаття 1"}, ""},
        // Item 102 is not the first level's item of reference 1: the path is walked again from level 1.
        {"102/1/A|0/11/|0/24/", {0, 703, "101/1/A/Фонд А|201/11/a1new/Стаття 1|703/24/w/Договір w"}, "703:201:w"},
        {"0/3/|0/13/|0/25/",
         {0, 705, "703/3/C/Фонд В|704/13/c1/Стаття 3|705/25/v/Договір v"},
         "703:0:C 704:703:c1 705:704:v"},
        {"0/0/QQ", {2, 0, "0/0/QQ/"}, ""},
        {"0/1/|0/0/nope", {2, 0, "0/1/A/Фонд А|0/0/nope/"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Removes what the case before created, so that new numbers start at 703 again. The card
        // is opened after this and not before, or the deleted items would still be found as
        // loaded.
        Database().Execute("DELETE FROM XANL WHERE XANL_RCD > 702");
        Open(5);
        EXPECT_EQ(Insert(c.path), c.answer);
        EXPECT_EQ(ServerRows("XAnl_CdCrd = 5 AND XANL_RCD > 700"), c.created);
    }
}

TEST_F(AnalyticCardInsertTest, ACreatedItemIsLoadedAndCached) {
    // The two missing levels are created from the top down, 703 and then 704 under it, and the
    // answer is the deepest one.
    ASSERT_EQ(Insert("0/3/|0/13/").item, 704);
    EXPECT_EQ(Items(5, 1), (std::vector<uint64_t>{101, 102, 703}));
    EXPECT_EQ(Items(5, 2), (std::vector<uint64_t>{201, 202, 704}));
    EXPECT_EQ(CachedName(704), "c1/Стаття 3");
    // A second request finds what the first made, without the server.
    EXPECT_EQ(Insert("0/3/|0/13/"), (Answer{1, 704, "703/3/C/Фонд В|704/13/c1/Стаття 3"}));
    EXPECT_EQ(Database().Prepare("SELECT count(*) FROM XANL").Step(), true);
    EXPECT_EQ(ServerRows("XANL_RCD > 700 AND XAnl_CdCrd = 5"), "703:0:C 704:703:c1");
}

TEST_F(AnalyticCardInsertTest, AMissingNameIsProtocolledWithoutABox) {
    EXPECT_EQ(Insert("0/0/QQ").status, 2);
    const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "protocol: finxa01.cpp InsertCrt f_ReadAnlNm 2 Error Cd = QQ"),
              notes.end());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(AnalyticCardInsertTest, AnItemAwaitingDeletionStopsThePath) {
    ASSERT_EQ(Call<cards::f_AnlMarkPending_>(uint16_t{5}, uint8_t{1}, uint64_t{101}), 1);
    // The answer names the item that stopped the path, 101. Codes and names are already filled in
    // for both levels, while the item numbers are still 0.
    EXPECT_EQ(Insert("0/1/|0/11/"), (Answer{4, 101, "0/1/A/Фонд А|0/11/a1new/Стаття 1"}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Аналитика удаляется. Повторите создание позже"});
}

// A path of three new levels with each write failing in turn: no level is kept without those
// under it, and the failure is told.
TEST_F(AnalyticCardInsertTest, AWriteFailingAnywhereInAPathKeepsNoLevelWithoutTheOnesUnderIt) {
    for (int write = 1;; ++write) {
        SCOPED_TRACE("write " + std::to_string(write));
        Database().Execute("DELETE FROM XANL WHERE XANL_RCD > 702");
        Open(5);
        // Set only after the clean-up and the reload, so that the failure falls on a write of the
        // insertion itself. It is lifted right after the call, before the rows are read and the
        // next round cleans up.
        storage::FailWriteAt(Database().Handle(), write);
        const Answer answer = Insert("0/3/|0/13/|0/25/");
        storage::FailWriteAt(nullptr, 0);
        const std::string created = ServerRows("XAnl_CdCrd = 5 AND XANL_RCD > 700");
        // Once the write number lies beyond the last write of the insertion, nothing fails, the
        // whole path is created and the loop ends. Every earlier round must answer 3 and leave no
        // row.
        if (answer.status == 0) {
            EXPECT_EQ(created, "703:0:C 704:703:c1 705:704:v");
            break;
        }
        EXPECT_EQ(answer.status, 3);
        EXPECT_EQ(created, "");
        // Ends the test if the insertion still fails at the fortieth write; without this the loop
        // would have no other end.
        ASSERT_LT(write, 40) << "the path is never created";
    }
}

// Answers a call of eight arguments whose last is 1 with a row holding the number 999, and any
// other call with the error "refused". A number is thus already in hand when the creation fails.
sql::ProcedureResult StaleNumberThenRefusal(sqlite3*, const std::vector<sql::CallValue>& arguments) {
    if (arguments.size() == 8 && arguments[7] == sql::CallValue(int64_t{1}))
        return {{"cXAnl_Rcd"}, {{int64_t{999}}}, {}};
    return {{}, {}, "refused"};
}

// The number a failed creation leaves behind is no item: nothing of it is kept.
TEST_F(AnalyticCardInsertTest, AFailedCreationKeepsNothing) {
    Host().sqlData().procedures().Register("spSsuXAnlInsert", StaleNumberThenRefusal);
    // Item 101 exists for the first level, so only the second level reaches the procedure. Neither
    // the level table nor the cache table may then know 999.
    EXPECT_EQ(Insert("0/1/|0/13/").status, 3);
    EXPECT_EQ(Items(5, 2), (std::vector<uint64_t>{201, 202}));
    EXPECT_EQ(CachedName(999), "(none)");
}

// Nonzero means opposite things in the two roles this function is given: from f_TestAccessSpr_
// that the dictionary is restricted, from f_GetAccessObject_ that the object is allowed. NoObject
// is the reverse of it in both.
uint32_t Restricted(int, int32_t) { return 1; }
uint32_t Throwing(int, int32_t) { throw std::runtime_error("access service down"); }
uint32_t NoObject(int, int32_t) { return 0; }

// The module keeps the procedures it resolved: the answers change behind them.
using AccessAnswer = uint32_t (*)(int, int32_t);
AccessAnswer g_testAccess = &NoObject;
AccessAnswer g_accessObject = &NoObject;
// Passes the call on to whichever function the current case has set, so the module may keep this
// address for the whole test.
uint32_t TestAccess(int kind, int32_t object) { return g_testAccess(kind, object); }
uint32_t AccessObject(int kind, int32_t record) { return g_accessObject(kind, record); }

// A custom dictionary's object goes in only on HOLVEN's word.
TEST_F(AnalyticCardInsertTest, ACustomDictionaryNeedsTheAccessServicesAnswer) {
    struct Case {
        const char* name;
        AccessAnswer testAccess;
        AccessAnswer accessObject;
        int32_t status;
        bool created;
    };
    // The object is asked about only where it matters: an unrestricted dictionary lets it in
    // although the second answer is 0. An exception from the service counts as a refusal, even
    // with an object answer that would allow it, and must not leave the engine.
    const Case cases[] = {
        {"unrestricted", &NoObject, &NoObject, 0, true},
        {"restricted, object allowed", &Restricted, &Restricted, 0, true},
        {"restricted, object refused", &Restricted, &NoObject, 1, false},
        {"access service throws", &Throwing, &Restricted, 1, false},
    };
    Host().linker().HostModule("HOLVEN").Replace<decl::holven::f_TestAccessSpr_>(&TestAccess);
    Host().linker().HostModule("HOLVEN").Replace<decl::holven::f_GetAccessObject_>(&AccessObject);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item of the case before would be found instead of created, and the rights would then
        // decide nothing.
        Database().Execute("DELETE FROM XANL WHERE XAnl_CdCrd = 8");
        Open(8);
        g_testAccess = c.testAccess;
        g_accessObject = c.accessObject;
        const Answer answer = Insert("0/41/");
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.item != 0, c.created);
        EXPECT_EQ(ServerRows("XAnl_CdCrd = 8") != "", c.created);
    }
}

// Before 2005 the server does not decide a creation alone: the item waits for the kernel's lock,
// and after 100 tries the user decides whether to go on waiting.
TEST_F(AnalyticCardInsertTest, AnOldServerCreatesAnItemOnlyUnderTheResourceLock) {
    Host().platform().db().SetServerVersion(2000);
    // Opens the same lock file the host uses, as a second holder, so that its lock is seen by the
    // engine as another process's.
    storage::RecordLocks otherProcess(Service().Catalogue().Config().server / "velta-locks.db", 2,
                                      std::chrono::milliseconds{1000});
    // The key is made of the card, the level and the reference: card 5, level 1, reference 3,
    // which is what the path "0/3/" is about to create.
    const storage::LockKey item{"resource", "XAnl:5:1", 3};
    ASSERT_TRUE(otherProcess.Lock(item));
    // The first answer sends the engine through another round of tries and the second gives up,
    // which is why the same question is expected twice and the status is 3.
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    Host().boxes().PushAnswer(decl::maltorn::kAnswerNo);
    EXPECT_EQ(Insert("0/3/").status, 3);
    const std::string question =
        "Ошибка | Создание аналитической карточки завершилось ошибкой,\n повторить создание карточки?";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(ServerRows("XAnl_CdCrd = 5 AND XANL_RCD > 700"), "");

    ASSERT_TRUE(otherProcess.Unlock(item));
    EXPECT_EQ(Insert("0/3/"), (Answer{0, 703, "703/3/C/Фонд В"}));
    EXPECT_EQ(ServerRows("XAnl_CdCrd = 5 AND XANL_RCD > 700"), "703:0:C");
    // The creation gave the lock back.
    EXPECT_TRUE(otherProcess.Lock(item));
}

// A station of its own in a forked process: card 5 loaded, then, when the race lets it go, the
// path of level-1 reference 3 created; answers the deepest item.
int CreatePathAsStation(host::HostConfig config, uint32_t station, const Channel& parent) {
    // The station number and the wait both come before the host is built: the host takes its
    // number from the configuration, and it must not open the database until the parent has filled
    // it.
    config.station = station;
    parent.Receive();  // seeded
    host::Host host(config);
    if (host.loader().Load("TestQuilmarRoutines") != 1) return 1;
    host.linker().HostModule("HADREL").Replace<decl::hadrel::f_XReadAnlNm_>(&ReadDictionary);
    // The forked process has no fixture, so it finds the routines by their export names and casts
    // them to the declared signatures.
    const auto find = [&host](const char* name) { return host.linker().Find("TestQuilmarRoutines", name); };
    auto engine = reinterpret_cast<cards::f_AnlEngine_::Signature*>(find("f_AnlEngine_"));
    auto load = reinterpret_cast<cards::f_AnlLoadLevel_::Signature*>(find("f_AnlLoadLevel_"));
    auto insert = reinterpret_cast<cards::f_AnlInsertCrt_::Signature*>(find("f_AnlInsertCrt_"));
    // The process ends with 1 if the module did not load and with 2 if the card did not, so the
    // parent's check for 0 fails in either case.
    if (engine(0, 5) != 1 || load(0, nullptr, -1, nullptr, 0) != 1) return 2;
    parent.Send(-1);
    parent.Receive();  // go
    int32_t status = -1;
    char path[kWidth] = {};
    const int64_t item = insert(0, "0/3/|0/13/|0/25/", &status, path, kWidth);
    // Created and found are both good outcomes, since the slower station may find what the other
    // made. The value -1000 for anything else keeps a failure from adding up to the expected sum.
    parent.Send(status == 0 || status == 1 ? item : -1000);
    return 0;
}

class AnalyticCardStationsTest : public AnalyticCardInsertTest {
protected:
    // Left empty so that no host runs in the parent while the stations are forked. The test starts
    // and fills the database itself afterwards, and each station replaces the dictionary procedure
    // in its own host.
    void SetUp() override {}
};

// Both stations look for the path, find nothing and create it at once: the server decides.
TEST_F(AnalyticCardStationsTest, TwoStationsCreatingOnePathGetTheSameItems) {
    std::vector<std::unique_ptr<ChildProcess>> stations;
    // The stations are forked before Start and Seed; each holds its own copy of the configuration
    // and waits for the parent's word before using it.
    for (const uint32_t station : {2U, 3U})
        stations.push_back(
            std::make_unique<ChildProcess>([config = Config("TestQuilmarRoutines"), station](const Channel& parent) {
                return CreatePathAsStation(config, station, parent);
            }));
    Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
    Seed();
    const int64_t answers = storage::testing::RaceStations(stations);
    for (auto& station : stations) EXPECT_EQ(station->Wait(), 0);
    EXPECT_EQ(ServerRows("XAnl_CdCrd = 5 AND XANL_RCD > 700"), "703:0:C 704:703:c1 705:704:v");
    // Both stations must answer the same deepest item, so the sum is 705 twice, 1410. Two separate
    // paths would also show as extra rows in the check above.
    EXPECT_EQ(answers, 2 * 705);
}

TEST(AnalyticCardIdLists, BatchesKeepTheServersInListLimit) {
    struct Case {
        uint32_t serverType;
        size_t ids;
        std::vector<uint32_t> counts;
    };
    // Server type 2 takes up to 999 numbers in a list and type 1 up to 4999. One number over the
    // limit opens a second batch, so 1000 gives 999 and 1 for type 2 but a single batch for type
    // 1. No numbers give no batch at all, not an empty one.
    const Case cases[] = {{2, 1000, {999, 1}}, {1, 1000, {1000}}, {1, 4999, {4999}}, {1, 5000, {4999, 1}}, {2, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.serverType) + " " + std::to_string(c.ids));
        std::set<uint64_t> ids;
        for (size_t i = 1; i <= c.ids; ++i) ids.insert(i);
        std::vector<uint32_t> counts;
        size_t joined = 0;
        for (const auto& batch : budget::analytic_cards::IdBatches(ids, c.serverType)) {
            counts.push_back(batch.count);
            // A batch with n commas holds n + 1 numbers. Counting them in the text shows that none
            // is lost between batches, independently of the count each batch reports.
            joined += static_cast<size_t>(std::count(batch.text.begin(), batch.text.end(), ',')) + 1;
        }
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(joined, c.ids);
    }
}

}  // namespace
}  // namespace velta::test
