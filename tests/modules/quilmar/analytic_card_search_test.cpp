// The analytic-card engine's item search and its delete requests through TestQuilmarRoutines.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "analytic_cards_fixture.h"
#include "budget_stations.h"
#include "child_process.h"
#include "kavune/choice_box.h"
#include "windows/ui_script.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

// Searches the items of a loaded card by pattern and asks for items to be deleted, watching what
// the engine keeps between calls. A search starts with f_AnlFindFirst_ and goes on with
// f_AnlFindNext_, which takes no pattern, until the answer is 0. A delete request looks for uses
// of the item in the database and then either keeps the item or removes it from XANL. Tests change
// rows or loaded levels between calls, or from a second process, to show that outdated data is not
// relied on. The last tests run the level search dialog from a prepared script.
constexpr int32_t kCode = 1;
constexpr int32_t kName = 0;

// Keeps the pattern beside the items because the search may rewrite its buffer: ab**cd comes back
// as ab*cd. The comparison covers both members, so a wrong pattern fails a case even when the
// items are right.
struct Hits {
    std::vector<uint64_t> items;
    std::string pattern;  // as the search left it
    bool operator==(const Hits&) const = default;
};

// The items of card 9's first level.
constexpr char kLevelOneItems[] =
    "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm) VALUES"
    " (901, 9, 1, 0, 'ab', 1, 'abXcd'), (902, 9, 1, 0, 'AB2', 2, '  ab cd'), (903, 9, 1, 0, 'c', 3, 'Xabcd'),"
    " (904, 9, 1, 0, 'd', 4, 'abXcdYef'), (905, 9, 1, 0, 'e', 5, 'їжак'), (906, 9, 1, 0, 'f', 6, 'єнот'),"
    " (907, 9, 1, 0, 'g', 7, 'ґанок');";

// Card 9: names to search on three levels.
class AnalyticCardSearchTest : public AnalyticCardsTest {
protected:
    // The rows must be stored before the engine takes card 9 and loads its levels. The first
    // level's items come from a constant because a later test has to restore that level alone.
    void SetUp() override {
        AnalyticCardsTest::SetUp();
        Database().Execute(
            std::string("INSERT INTO AnlCard (AnlCrd_Rcd, AnlCrd_Nm, AnlCrd_NumLvl) VALUES (9, 'Пошук', 3);"
                        "INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Nmr, AnlCrdR_Type, AnlCrdR_Nm) VALUES "
                        "(9, 1, 10, 'Фонд'), (9, 2, 20, 'Стаття'), (9, 3, 30, 'Договір');") +
            kLevelOneItems +
            "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm) VALUES"
            " (911, 9, 2, 901, 'h', 11, 'abcd'), (912, 9, 2, 902, 'i', 12, 'ab level'),"
            " (921, 9, 3, 911, 'j', 21, 'abc deep')");
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{9}), 1);
        ASSERT_EQ(LoadLevel({}, false), 1);
    }
    // Every hit of the search in the order found, then sorted: the scan follows the hash order.
    Hits Search(const char* pattern, int32_t field, uint8_t filter, uint8_t exactCase) {
        char text[kWidth] = {};
        std::snprintf(text, sizeof text, "%s", pattern);
        uint8_t level = 0;
        Hits hits;
        for (int64_t hit = Call<cards::f_AnlFindFirst_>(0, text, kWidth, field, filter, exactCase, &level); hit != 0;
             hit = Call<cards::f_AnlFindNext_>(0, &level)) {
            EXPECT_NE(level, 0);
            hits.items.push_back(static_cast<uint64_t>(hit));
        }
        std::sort(hits.items.begin(), hits.items.end());
        hits.pattern = text;
        return hits;
    }
};

std::ostream& operator<<(std::ostream& out, const Hits& hits) {
    out << hits.pattern << ":";
    for (uint64_t item : hits.items) out << " " << item;
    return out;
}

TEST_F(AnalyticCardSearchTest, PatternsMatchWordByWordFromTheTextsStart) {
    struct Case {
        const char* pattern;
        int32_t field;
        uint8_t filter;
        uint8_t exactCase;
        Hits hits;
    };
    // A match starts at the first character after leading blanks: 902 is found although its name
    // begins with two spaces, 903 is not because an X precedes ab. A star stands for any run, even
    // an empty one, so ab*cd finds abXcd in 901 and abcd in 911. The end of the text is free, so
    // it also finds abXcdYef in 904. A star in front does not loosen the start: *ab finds nothing.
    const Case cases[] = {
        {"ab", kName, 0, 0, {{901, 902, 904, 911, 912, 921}, "ab"}},
        {"ab*cd", kName, 0, 0, {{901, 902, 904, 911}, "ab*cd"}},
        {"ab*cd*ef", kName, 0, 0, {{904}, "ab*cd*ef"}},
        {"ab**cd", kName, 0, 0, {{901, 902, 904, 911}, "ab*cd"}},
        {"ab*", kName, 0, 0, {{901, 902, 904, 911, 912, 921}, "ab*"}},
        {"*ab", kName, 0, 0, {{}, "*ab"}},
        {"ЇЖАК", kName, 0, 0, {{905}, "ЇЖАК"}},
        {"ЇЖАК", kName, 0, 1, {{}, "ЇЖАК"}},
        {"Є", kName, 0, 0, {{906}, "Є"}},
        {"Ґ", kName, 0, 0, {{907}, "Ґ"}},
        {"ab2", kCode, 0, 0, {{902}, "ab2"}},
        {"ab2", kCode, 0, 1, {{}, "ab2"}},
        // From level 2 on; the match on level 3 ends the search.
        {"ab", kName, 2, 0, {{911, 912}, "ab"}},
        {"ab", kName, 4, 0, {{}, "ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Search(c.pattern, c.field, c.filter, c.exactCase), c.hits);
    }
}

TEST_F(AnalyticCardSearchTest, AFilterAboveTheCardsLevelsLeavesTheSearchAlone) {
    char pattern[kWidth] = "ab";
    char other[kWidth] = "zz";
    uint8_t level = 0;
    ASSERT_NE(Call<cards::f_AnlFindFirst_>(0, pattern, kWidth, kName, uint8_t{0}, uint8_t{0}, &level), 0);
    // Card 9 has three levels, so filter 4 leaves nothing to search. The call answers 0 and clears
    // the level but does not replace the running search: f_AnlFindNext_ still finds ab, while zz
    // would match no item.
    EXPECT_EQ(Call<cards::f_AnlFindFirst_>(0, other, kWidth, kName, uint8_t{4}, uint8_t{0}, &level), 0);
    EXPECT_EQ(level, 0);
    EXPECT_NE(Call<cards::f_AnlFindNext_>(0, &level), 0);
}

// Items deleted between two calls are not found; every other match is found once.
TEST_F(AnalyticCardSearchTest, ItemsDeletedBetweenTwoCallsAreNotFound) {
    char pattern[kWidth] = "ab";
    uint8_t level = 0;
    const int64_t first = Call<cards::f_AnlFindFirst_>(0, pattern, kWidth, kName, uint8_t{0}, uint8_t{0}, &level);
    ASSERT_EQ(level, 1);
    // Which match on level 1 comes first depends on the hash order, so the test deletes the two it
    // did not get.
    for (const uint64_t rcd : {901, 902, 904}) {
        if (static_cast<int64_t>(rcd) != first) {
            ASSERT_EQ(Call<cards::f_AnlDelete_>(0, rcd, uint8_t{1}), 1);
        }
    }
    ASSERT_EQ(Call<cards::f_AnlDelete_>(0, uint64_t{912}, uint8_t{2}), 1);
    std::vector<uint64_t> rest;
    for (int64_t hit = Call<cards::f_AnlFindNext_>(0, &level); hit != 0; hit = Call<cards::f_AnlFindNext_>(0, &level))
        rest.push_back(static_cast<uint64_t>(hit));
    // No sorting is needed: one match is left on level 2 and one on level 3, and the lower level
    // number is searched first.
    EXPECT_EQ(rest, (std::vector<uint64_t>{911, 921}));
}

// The search goes on after its hit being deleted, after every item of the hit's level being deleted,
// and after the card being loaded again, and answers each other match once.
TEST_F(AnalyticCardSearchTest, ASearchGoesOnOnceAfterTheLevelChangedBetweenTwoCalls) {
    // Each change disturbs the place where the search stopped in its own way: the hit is gone, its
    // whole level is empty, or the items were loaded anew.
    enum class Change { kHitDeleted, kLevelDeleted, kCardReloaded };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {
        {"hit deleted", Change::kHitDeleted},
        {"level deleted", Change::kLevelDeleted},
        {"card reloaded", Change::kCardReloaded},
    };
    const std::vector<uint64_t> levelOne = {901, 902, 904};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{9}), 1);
        ASSERT_EQ(LoadLevel({}, false), 1);
        char pattern[kWidth] = "ab";
        uint8_t level = 0;
        const auto first = static_cast<uint64_t>(
            Call<cards::f_AnlFindFirst_>(0, pattern, kWidth, kName, uint8_t{0}, uint8_t{0}, &level));
        ASSERT_EQ(level, 1);
        // The matches on levels 2 and 3 are expected in all three cases. Level 1 adds its two
        // other matches, except when the whole level was deleted.
        std::vector<uint64_t> expected = {911, 912, 921};
        if (c.change == Change::kHitDeleted) {
            ASSERT_EQ(Call<cards::f_AnlDelete_>(0, first, uint8_t{1}), 1);
            std::copy_if(levelOne.begin(), levelOne.end(), std::back_inserter(expected),
                         [&](uint64_t rcd) { return rcd != first; });
        } else if (c.change == Change::kLevelDeleted) {
            // The items that do not match are deleted too, so that the level is really empty and
            // not just without matches.
            for (const uint64_t rcd : {901, 902, 903, 904, 905, 906, 907})
                ASSERT_EQ(Call<cards::f_AnlDelete_>(0, uint64_t{rcd}, uint8_t{1}), 1);
        } else {
            // The levels are loaded anew but the search is not started again. The reload brings
            // the first hit back, yet it was already answered and must not come a second time.
            ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
            ASSERT_EQ(LoadLevel({}, false), 1);
            std::copy_if(levelOne.begin(), levelOne.end(), std::back_inserter(expected),
                         [&](uint64_t rcd) { return rcd != first; });
        }
        std::vector<uint64_t> rest;
        for (int64_t hit = Call<cards::f_AnlFindNext_>(0, &level); hit != 0;
             hit = Call<cards::f_AnlFindNext_>(0, &level))
            rest.push_back(static_cast<uint64_t>(hit));
        // Sorting removes the hash order from the comparison but keeps duplicates, so a match
        // answered twice still fails the test.
        std::sort(rest.begin(), rest.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rest, expected);
        // The deletions have reached XANL, so level 1 is written again for the next case. Clearing
        // it first keeps the surviving rows from being inserted twice.
        Database().Execute(std::string("DELETE FROM XANL WHERE XAnl_CdCrd = 9 AND XAnl_Lvl = 1;") + kLevelOneItems);
    }
}

// Card 5 loaded whole; the item's uses are added per case.
class AnalyticCardUsageTest : public AnalyticCardsTest {
protected:
    void SetUp() override {
        AnalyticCardsTest::SetUp();
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
        ASSERT_EQ(LoadLevel({}, false), 1);
    }
    int32_t Request(uint8_t level, uint64_t rcd) {
        // The path has two entries and the first one has item 0, so the request must pass over it
        // and take the second.
        const uint8_t levels[] = {1, level};
        const uint64_t rcds[] = {0, rcd};
        return Call<cards::f_AnlRequestDelete_>(0, levels, rcds, 2);
    }
    bool OnServer(uint64_t rcd) {
        storage::Statement row =
            Database().Prepare("SELECT count(*) FROM XANL WHERE XANL_RCD = " + std::to_string(rcd));
        return row.Step() && std::get<int64_t>(row.Column(0)) != 0;
    }
};

TEST_F(AnalyticCardUsageTest, TheFirstUseFoundRefusesTheDeletion) {
    struct Case {
        const char* uses;
        const char* box;  // empty: none, the item deleted
    };
    // Cases with two uses fix the order of the checks: Vbl is reported before SrdPrw, and FinAnl
    // before FclDocAnl2. A posting counts on either side, Prw_Dt or Prw_Kt, but only if its
    // account belongs to the item's card: account 50 counts with SprPls_CdAnl 5 and not with 7.
    const Case cases[] = {
        {"INSERT INTO Vbl (Vbl_Rcd, Vbl_Anl) VALUES (1, 301);"
         "INSERT INTO SprPls (SprPls_Rcd, SprPls_CdAnl) VALUES (50, 5);"
         "INSERT INTO SrdPrw (Prw_Dt, Prw_RcdCrdDt) VALUES (50, 301)",
         "Сообщение | Аналитика A.a1.x.Договір x используется в бюджетных переменных. Удаление невозможно"},
        {"INSERT INTO FinAnl (FinAnl_RcdAnl) VALUES (301); INSERT INTO FclDocAnl2 (FclDocAnl_Crd) VALUES (301)",
         "Сообщение | Аналитика A.a1.x.Договір x используется в разноске документов. Удаление невозможно"},
        {"INSERT INTO FclDocAnl2 (FclDocAnl_Crd) VALUES (301)",
         "Сообщение | Аналитика A.a1.x.Договір x используется в аналитике документов. Удаление невозможно"},
        {"INSERT INTO SprPls (SprPls_Rcd, SprPls_CdAnl) VALUES (50, 5);"
         "INSERT INTO SrdPrw (Prw_Kt, Prw_RcdCrdKt) VALUES (50, 301)",
         "Сообщение | Аналитика A.a1.x.Договір x используется в проводках. Удаление невозможно"},
        // An account of another card does not count.
        {"INSERT INTO SprPls (SprPls_Rcd, SprPls_CdAnl) VALUES (50, 7);"
         "INSERT INTO SrdPrw (Prw_Dt, Prw_RcdCrdDt) VALUES (50, 301)",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uses);
        Database().Execute(
            "DELETE FROM Vbl; DELETE FROM FinAnl; DELETE FROM FclDocAnl2; DELETE FROM SprPls;"
            "DELETE FROM SrdPrw; DELETE FROM XANL WHERE XANL_RCD = 301;"
            "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm)"
            " VALUES (301, 5, 3, 201, 'x', 21, 'Договір x')");
        ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
        ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
        ASSERT_EQ(LoadLevel({}, false), 1);
        // The uses are stored after the card was loaded, so a refusal shows that they are read
        // from the database when the request is made.
        Database().Execute(c.uses);
        Host().transcript().Clear();
        const bool refused = *c.box != '\0';
        EXPECT_EQ(Request(3, 301), refused ? 0 : 1);
        EXPECT_EQ(BoxTexts(), refused ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(OnServer(301), refused);
        // The mark is 0 on an item that was kept and -1 once the item is gone. No request stays
        // pending in either case.
        EXPECT_EQ(Call<cards::f_AnlPendingMark_>(uint16_t{5}, uint8_t{3}, uint64_t{301}), refused ? 0 : -1);
        EXPECT_EQ(Call<cards::f_AnlPendingDeletes_>(0), 0);
    }
}

// The host is started by the test, after station 2's process is made.
class AnalyticCardUsageStations : public AnalyticCardUsageTest {
protected:
    void SetUp() override {}
    void StartStation1() { AnalyticCardUsageTest::SetUp(); }
};

// Station 2 stores a budget variable of item 301 while this station asks to delete the item: the
// check waits for that write, finds the use and refuses.
TEST_F(AnalyticCardUsageStations, AUseAnotherStationStoresMeanwhileRefusesTheDeletion) {
    using namespace budget_stations;
    const host::HostConfig config = TestConfig();
    storage::testing::ChildProcess station2([config](const storage::testing::Channel& parent) {
        return WriteAsStation2(config, parent, "INSERT INTO Vbl (Vbl_Rcd, Vbl_Anl) VALUES (1, 301)");
    });
    StartStation1();
    Host().transcript().Clear();
    // The order matters: station 2 is told to go on once this station has its data, and it reports
    // that it holds its write before the deletion is requested. An earlier request could finish
    // before the use is written.
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), kHolding);
    {
        GoWhenWaiting go(Database().Handle(), station2.channel(), Service().Catalogue().Config().busyTimeout);
        go.Holding();
        EXPECT_EQ(Request(3, 301), 0);
        // A refusal alone would also follow if the write had ended before the request began. This
        // check confirms that the two overlapped.
        EXPECT_TRUE(go.Went()) << "station 2 held its write while the delete waited for the write lock";
    }
    EXPECT_EQ(station2.Wait(), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Аналитика A.a1.x.Договір x используется в "
                                                   "бюджетных переменных. Удаление невозможно"});
    EXPECT_TRUE(OnServer(301));
}

// A set is an item's path: the request is about its deepest real item.
TEST_F(AnalyticCardUsageTest, ARequestIsAboutTheDeepestItemOfItsPath) {
    // The last entry has item 0, so the deepest real item is 301 in third place. Its owners are
    // not deleted with it: 201 still has 303, and 101 still has 201.
    const uint8_t levels[] = {1, 2, 3, 3};
    const uint64_t rcds[] = {101, 201, 301, 0};
    EXPECT_EQ(Call<cards::f_AnlRequestDelete_>(0, levels, rcds, 4), 1);
    EXPECT_FALSE(OnServer(301));
    EXPECT_TRUE(OnServer(201));
    EXPECT_TRUE(OnServer(101));
    EXPECT_EQ(Call<cards::f_AnlRequestDelete_>(0, levels + 3, rcds + 3, 1), 0);
}

// The user is asked once: a request for an item whose request is open answers at once.
TEST_F(AnalyticCardUsageTest, ASecondRequestWhileOneIsOpenIsRefusedUnchecked) {
    Database().Execute("INSERT INTO Vbl (Vbl_Rcd, Vbl_Anl) VALUES (1, 301)");
    // Hook 2 makes a second request for the item from within the check of the first. The answer -1
    // means that no inner answer exists yet; the later call with 0 returns it.
    ASSERT_EQ(Call<cards::f_AnlCheckHook_>(0, 2), -1);
    EXPECT_EQ(Request(3, 301), 0);
    EXPECT_EQ(Call<cards::f_AnlCheckHook_>(0, 0), 0);
    // The one box belongs to the outer request, which finds the budget variable. A second box
    // would mean that the inner request was checked too.
    EXPECT_EQ(BoxTexts().size(), 1U);
}

TEST_F(AnalyticCardUsageTest, AKeyOnALevelNotLoadedIsCheckedAndDeleted) {
    // LoadLevel is not called after the reset, so the request has only the level and the item
    // number to go by. The use must still protect 302, and 301, which has none, must still be
    // deleted.
    ASSERT_EQ(Call<cards::f_AnlResetCache_>(uint16_t{0}), 1);
    ASSERT_EQ(Call<cards::f_AnlEngine_>(0, uint16_t{5}), 1);
    Database().Execute("INSERT INTO Vbl (Vbl_Rcd, Vbl_Anl) VALUES (1, 302)");
    EXPECT_EQ(Request(3, 302), 0);
    EXPECT_TRUE(OnServer(302));
    EXPECT_EQ(Request(3, 301), 1);
    EXPECT_FALSE(OnServer(301));
    EXPECT_EQ(Call<cards::f_AnlPendingDeletes_>(0), 0);
}

// A request refused, or cut short by a failing check, must leave the item free for InsertCrt.
TEST_F(AnalyticCardUsageTest, ARefusedItemIsReusedByInsertCrt) {
    struct Case {
        const char* name;
        int32_t hook;
    };
    // With hook 0 the check runs and finds the variable; with hook 1 it throws. Both must end
    // alike: answer 0, item kept, no mark left.
    const Case cases[] = {{"used", 0}, {"check throws", 1}};
    Database().Execute("INSERT INTO Vbl (Vbl_Rcd, Vbl_Anl) VALUES (1, 301)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Call<cards::f_AnlCheckHook_>(0, c.hook);
        EXPECT_EQ(Request(3, 301), 0);
        EXPECT_TRUE(OnServer(301));
        EXPECT_EQ(Call<cards::f_AnlPendingDeletes_>(0), 0);
        EXPECT_EQ(Call<cards::f_AnlPendingMark_>(uint16_t{5}, uint8_t{3}, uint64_t{301}), 0);
        int32_t status = -1;
        char written[kWidth] = {};
        // The answer 301 with status 1 shows that the existing item was taken and no new one
        // created, which a mark left on it would prevent.
        EXPECT_EQ(Call<cards::f_AnlInsertCrt_>(0, "101/1/A|201/11/a1|301/21/x", &status, written, kWidth), 301);
        EXPECT_EQ(status, 1);
    }
}

// A count that cannot be made is no proof that nothing refers to the item.
TEST_F(AnalyticCardUsageTest, AUsageStatementThatFailsKeepsTheItem) {
    Database().Execute("DROP TABLE Vbl");
    EXPECT_EQ(Request(3, 301), 0);
    EXPECT_TRUE(OnServer(301));
    // The loaded level is checked beside XANL, because a deletion done by half would show in just
    // one of them.
    EXPECT_EQ(Items(5, 3), (std::vector<uint64_t>{301, 302, 303}));
}

// The level search dialog over card 5's three levels.
class AnalyticLevelSearchTest : public AnalyticCardsTest {
protected:
    host::UiScript& Script() { return Host().windows().script(); }
};

TEST_F(AnalyticLevelSearchTest, AllLevelsAndEachLevelOfTheCardAreOffered) {
    struct Case {
        const char* pick;
        int32_t row;
        int32_t kind;
    };
    // The row is the level's number and the kind its receiver's type: Фонд gives 1 and 10, Договір
    // 3 and 30. The entry for all levels gives 0 for both.
    const Case cases[] = {{"Все уровни", 0, 0}, {"Фонд", 1, 10}, {"Договір", 3, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        Host().transcript().Clear();
        // The pick and the script are queued before the dialog runs, because f_AnlSeekRun_ returns
        // only with the event that closes it.
        host::QueueChoiceBoxPick(c.pick);
        Script().KeyIn("level", 317).ExpectText("level", c.pick).Press(kEventOk);
        int32_t row = -1;
        int32_t kind = -1;
        EXPECT_EQ(Call<cards::f_AnlSeekRun_>(uint16_t{5}, &row, &kind), kEventOk);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(kind, c.kind);
        const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        EXPECT_NE(std::find(notes.begin(), notes.end(), "choice list: Все уровни; Фонд; Стаття; Договір"), notes.end());
    }
}

TEST_F(AnalyticLevelSearchTest, ACodeAndANameExcludeEachOther) {
    // Entering one field empties the other before anything is typed: A1 is gone once the name gets
    // its edit request, and Фонд once the code gets one. The dialog therefore closes with the code
    // B alone.
    Script()
        .Type("code", "A1")
        .KeyIn("name", kEventEditRequest)
        .ExpectText("code", "")
        .Type("name", "Фонд")
        .KeyIn("code", kEventEditRequest)
        .ExpectText("name", "")
        .Type("code", "B")
        .Press(kEventOk);
    EXPECT_EQ(Call<cards::f_AnlSeekRun_>(uint16_t{5}, nullptr, nullptr), kEventOk);
}

}  // namespace
}  // namespace velta::test
