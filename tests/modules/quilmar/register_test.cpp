// The budget register's pieces through TestQuilmarRoutines: date records and form runs, the objects of
// an opened budget, the small dialogs and the analytic item editor.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "kavune/window_library.h"
#include "quilmar_fixture.h"
#include "register_routines_exports.h"
#include "routines_exports.h"
#include "selvan/structure_choice.h"
#include "storage/schema_files.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/selvan.h"
#include "velta/abi/procs/weskas.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace test_quilmar_routines = decl::test_quilmar_routines;
namespace reg = decl::test_quilmar_register;

class BudgetRegisterTest : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines");
        if (HasFailure()) std::cerr << Host().transcript().Render();
    }
    host::UiScript& Script() { return Host().windows().script(); }
    uint16_t Number(int32_t day, int32_t month, int32_t year) {
        test_quilmar_routines::DateParts parts;
        Call<test_quilmar_routines::f_DateFromDMY_>(day, month, year, &parts);
        return parts.number;
    }
    std::string LongText(uint16_t number) {
        char text[128] = {};
        Call<test_quilmar_routines::f_DateText_>(number, 0, text, sizeof text);
        return text;
    }
};

TEST_F(BudgetRegisterTest, DateRecordsCountWeeksFormatAndCopy) {
    struct Case {
        const char* what;
        int32_t day, month, year;
        int expected;  // the week, or 1 for a date that exists
    };
    // 1 January 2023 is a Sunday, the seventh day of its week.
    const Case cases[] = {{"1 January 2023 is week 0", 1, 1, 2023, 0},
                          {"2 January 2023 begins week 1", 2, 1, 2023, 1},
                          {"30 February 2024 is no date", 30, 2, 2024, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t number = Number(c.day, c.month, c.year);
        if (c.expected < 0)
            EXPECT_EQ(number, 0);
        else
            EXPECT_EQ(Call<test_quilmar_routines::f_WeekOfYear_>(number), c.expected);
    }
    reg::DateCopyView copy{};
    Call<reg::f_DateCopy_>(Number(5, 3, 2024), 31, &copy);
    EXPECT_STREQ(copy.copyText, "05 Март 2024");
    EXPECT_STREQ(copy.copyMonth, "Март");
    EXPECT_EQ(copy.copyNumber, Number(5, 4, 2024));
    EXPECT_STREQ(copy.firstText, "05 Март 2024");
}

// Without the kernel's month names the long text names no month: nothing else was in the buffer.
TEST_F(BudgetRegisterTest, ALongDateWithoutTheKernelsMonthNameShowsNone) {
    Host().linker().HostModule("MALTORN").Remove("f_Month_");
    EXPECT_EQ(LongText(Number(5, 5, 2024)), "05  2024");
    reg::DateCopyView copy{};
    Call<reg::f_DateCopy_>(Number(5, 5, 2024), 0, &copy);
    EXPECT_STREQ(copy.copyMonth, "");
}

TEST_F(BudgetRegisterTest, FormsRunByModeAndNothingRunsWithoutAFrame) {
    struct Case {
        int32_t mode, withFrame;
        const char* run;
        int32_t answer;
    };
    const Case cases[] = {{0, 1, "window.RunForm(\"FIN\\wBdjCEdtSm\", TestQuilmarRoutines)", kEventOk},
                          {2, 1, "window.RunForm(\"FIN\\wBdjCEdtSm\", TestQuilmarRoutines)", kEventOk},
                          {1, 1, "window.RunFormEx(\"FIN\\wBdjCEdtSm\", TestQuilmarRoutines)", kEventOk},
                          {1, 0, nullptr, kEventCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.withFrame));
        Host().transcript().Clear();
        if (c.withFrame != 0) Script().Press(kEventOk);
        EXPECT_EQ(Call<reg::f_RunByMode_>("FIN\\wBdjCEdtSm", c.mode, c.withFrame), c.answer);
        const std::vector<std::string> runs = CallsOf("window.RunForm");
        EXPECT_EQ(runs, c.run ? std::vector<std::string>{c.run} : std::vector<std::string>{});
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

TEST_F(BudgetRegisterTest, EveryFullBudgetWindowRegistersTheThreeCellStyles) {
    int32_t living = 0;
    EXPECT_EQ(Call<reg::f_FullBdjLifetime_>(2, &living), 0);
    EXPECT_EQ(living, 3);
    std::vector<std::string> styles;
    for (const host::RegisteredStyle& style : Host().windowLibrary().styles()) {
        const auto& r = style.record;
        char text[256];
        std::snprintf(text, sizeof text, "%s 0x%X: %d 0x%X %d %d,%d %d 0x%X %d %u %d%d%d", style.name.c_str(),
                      style.style, r.hasAttribute, r.attribute, r.hasFlags, r.flags[0], r.flags[1], r.hasColour,
                      r.colour, r.hasValue, r.value, r.tail[0], r.tail[1], r.tail[2]);
        styles.push_back(text);
    }
    const std::vector<std::string> once = {"Ячейка с комментарием 0x2000: 1 0xC0000002 1 1,1 1 0xFFFFFF 0 0 001",
                                           "Корр. ячейка без комментария 0x2002: 1 0xC0000002 1 0,0 1 0xEAEFBE 0 0 001",
                                           "Корр. ячейка с комментарием 0x2003: 1 0xC0000002 1 1,1 1 0xEAEFBE 0 0 001"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(styles, twice);
    // The windows' data never loaded: no grid was released.
    EXPECT_TRUE(CallsOf("KAVUNE.s_DSR_Destroy_(").empty());
}

// Mode 2 never opens a window made read-only for lack of rights.
TEST_F(BudgetRegisterTest, OnlyViewModeOneMakesAWindowReadOnlyAndNoModeUndoesIt) {
    struct Case {
        int32_t readOnlyFirst, mode, readOnly;
    };
    const Case cases[] = {{0, 1, 1}, {0, 2, 0}, {1, 2, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.readOnlyFirst) + " " + std::to_string(c.mode));
        EXPECT_EQ(Call<reg::f_ViewModeReadOnly_>(c.readOnlyFirst, c.mode), c.readOnly);
    }
}

TEST_F(BudgetRegisterTest, TheStatusDialogShowsTheStatusAndStoresTheChosenOne) {
    struct Case {
        const char* what;
        uint8_t status;
        const char* shown;   // the option byte at opening
        const char* chosen;  // typed into it, none: accepted as shown
        int32_t mode;
        uint8_t stored;
    };
    const Case cases[] = {{"status 0 shows option 1", 0, "1", nullptr, 1, 0},
                          {"status 1 shows option 2", 1, "2", nullptr, 0, 1},
                          {"option 2 chosen", 0, "1", "2", 1, 1},
                          {"option 1 chosen", 1, "2", "1", 1, 0},
                          {"both bits give status 1", 0, "1", "3", 1, 1},
                          {"another status is kept without a bit", 7, "0", nullptr, 1, 7},
                          {"cancelled", 0, "1", "2", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().ExpectText("work", c.shown);
        if (c.chosen != nullptr) Script().Type("work", c.chosen);
        const bool cancelled = std::string(c.what) == "cancelled";
        Script().Press(cancelled ? kEventEsc : kEventOk);
        uint8_t status = c.status;
        EXPECT_EQ(Call<reg::f_StatusDialog_>(&status, c.mode), cancelled ? kEventCancel : kEventOk);
        EXPECT_EQ(status, c.stored);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// The dictionaries know every item but 999: its code is "K" and its number.
int ReadItemName(int16_t, int32_t* record, MeroFD* code, MeroFD* name, int, int) {
    if (*record == 999) return 0;
    const std::string text = "K" + std::to_string(*record);
    std::snprintf(static_cast<char*>(code->storage), code->length + 1u, "%s", text.c_str());
    std::snprintf(static_cast<char*>(name->storage), name->length + 1u, "%s", ("Item " + text).c_str());
    return 1;
}

using Level = reg::ItemLevel;

class ItemEditorTest : public BudgetRegisterTest {
protected:
    void SetUp() override {
        BudgetRegisterTest::SetUp();
        Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_XReadAnlNm_>(ReadItemName);
        // The item combo is WESKAS's over these items: each numbered 500 after its kind.
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO XANL (XANL_RCD, XANL_CD, XANL_NM, XANL_KRT) VALUES (529, 'Y', 'Item Y', 29), "
            "(533, 'X', 'Item X', 33), (534, 'Z', 'Gone', 33)");
        Database().Execute("UPDATE XANL SET XAnl_Del = 1 WHERE XANL_CD = 'Z'");
    }
    // The answer, then the caller's map level by level: "level kind item extra editable name".
    std::string Run(const std::vector<Level>& preset, const std::vector<Level>& given, int32_t mode = 2,
                    int32_t anyLevel = 0) {
        Level out[8] = {};
        int32_t count = 0;
        const int32_t answer =
            Call<reg::f_ItemEditor_>(preset.data(), static_cast<int32_t>(preset.size()), given.data(),
                                     static_cast<int32_t>(given.size()), mode, anyLevel, out, &count);
        std::string text = std::to_string(answer);
        for (int32_t i = 0; i < count; ++i)
            text += "; " + std::to_string(out[i].level) + " " + std::to_string(out[i].kind) + " " +
                    std::to_string(out[i].item) + " " + std::to_string(out[i].extra) + " " +
                    std::to_string(out[i].editable) + " " + out[i].name;
        return text;
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    // The user goes to the row (from 1): the form hears that its current row changed.
    void GoTo(int row) { Script().Select("grid", row).KeyIn("grid", kEventCurrentRowChanged); }
};

Level L(uint8_t level, uint16_t kind, uint32_t item, uint8_t editable = 1) {
    Level l{level, kind, item, editable, 0, {}};
    std::snprintf(l.name, sizeof l.name, "L%d", level);
    return l;
}

TEST_F(ItemEditorTest, TheGridOpensOnTheFirstEmptyLevelAndOkWaitsForEveryItem) {
    struct Case {
        const char* what;
        std::vector<Level> given;
        std::function<void(host::UiScript&)> user;
        std::string result;
    };
    const Case cases[] = {
        {"all items 0: the first row, OK disabled",
         {L(0, 28, 0), L(1, 29, 0), L(2, 33, 0)},
         [](host::UiScript& s) { s.ExpectText("level", "L0").Expect("ok", "disabled").Press(kEventEsc); },
         "2; 0 28 0 0 1 L0; 1 29 0 0 1 L1; 2 33 0 0 1 L2"},
        {"all but the third: the third row, a choice there enables OK",
         {L(0, 28, 10), L(1, 29, 11), L(2, 33, 0), L(3, 51, 13)},
         [](host::UiScript& s) {
             s.ExpectText("level", "L2").ExpectText("code", "").Expect("ok", "disabled");
             s.Type("code", "X").Expect("ok", "enabled").Press(kEventOk);
         },
         "0; 0 28 10 0 1 L0; 1 29 11 0 1 L1; 2 33 533 1 1 L2; 3 51 13 0 1 L3"},
        {"a code of no item of the kind, or of a deleted one, chooses nothing",
         {L(0, 28, 10), L(1, 33, 0)},
         [](host::UiScript& s) {
             s.Type("code", "Y").ExpectText("code", "").Expect("ok", "disabled");
             s.Type("code", "Z").ExpectText("code", "").Expect("ok", "disabled").Press(kEventEsc);
         },
         "2; 0 28 10 0 1 L0; 1 33 0 0 1 L1"},
        {"32 disables OK again and the level keeps its kind",
         {L(0, 28, 10), L(1, 29, 11)},
         [](host::UiScript& s) {
             s.Expect("ok", "enabled").Select("grid", 2).KeyIn("grid", decl::kavune::kComboClear);
             s.Expect("ok", "disabled").ExpectText("code", "").Press(kEventOk).Type("code", "Y");
             s.Expect("ok", "enabled").Press(kEventOk);
         },
         "0; 0 28 10 0 1 L0; 1 29 529 1 1 L1"},
        {"one level at 0 accepted where any level suffices",
         {L(0, 28, 10), L(1, 29, 0)},
         [](host::UiScript& s) { s.Expect("ok", "enabled").Press(kEventOk); },
         "1; 0 28 10 0 1 L0; 1 29 0 0 1 L1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.user(Script());
        const bool anyLevel = std::string(c.what).find("any level") != std::string::npos;
        EXPECT_EQ(Run({}, c.given, 2, anyLevel ? 1 : 0), c.result);
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
        Host().transcript().Clear();
    }
}

TEST_F(ItemEditorTest, ANonEditableLevelHidesCodeAndName) {
    GoTo(2);
    Script().Expect("code", "hidden").Expect("name", "hidden");
    GoTo(1);
    Script().Expect("code", "shown").Expect("name", "shown").Press(kEventOk);
    EXPECT_EQ(Run({}, {L(0, 28, 10), L(1, 29, 11, 0)}), "0; 0 28 10 0 1 L0; 1 29 11 0 0 L1");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
}

// The window system tells the editor of its grid's row moving: the user's choice of a row alone hides
// or shows the code and name.
TEST_F(ItemEditorTest, MovingToARowAloneShowsOrHidesItsCodeAndName) {
    Script().Select("grid", 2).Expect("code", "hidden").Expect("name", "hidden");
    Script().Select("grid", 1).Expect("code", "shown").Expect("name", "shown").Press(kEventOk);
    EXPECT_EQ(Run({}, {L(0, 28, 10), L(1, 29, 11, 0)}), "0; 0 28 10 0 1 L0; 1 29 11 0 0 L1");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
}

// A level the editor has keeps its item; a cancelled run leaves the caller's map as it was.
TEST_F(ItemEditorTest, TheEditorsOwnLevelsWinAndCancelLeavesTheCallersMap) {
    Script().Select("grid", 1).ExpectText("code", "K20").Press(kEventOk);
    EXPECT_EQ(Run({L(0, 28, 20)}, {L(0, 28, 10), L(1, 29, 11)}), "0; 0 28 20 0 1 L0; 1 29 11 0 1 L1");
    Script().Press(kEventEsc);
    EXPECT_EQ(Run({}, {L(0, 28, 10)}), "2; 0 28 10 0 1 L0");
    // Levels are the keys: custom kinds 1001 and 1257, alike in their low byte, stay two levels.
    Script().Press(kEventOk);
    EXPECT_EQ(Run({}, {L(0, 1001, 10), L(1, 1257, 11)}), "0; 0 1001 10 0 1 L0; 1 1257 11 0 1 L1");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
}

TEST_F(ItemEditorTest, AnItemTheDictionaryLacksShowsMarkersOrEmptiesTheRowsAfterIt) {
    // Mode 1 hides the grid; the last row stays current.
    Script().Expect("grid", "hidden").ExpectText("code", "<<<Пусто>>>").ExpectText("name", "<<<Ошибка справочника>>>");
    Script().Press(kEventOk);
    EXPECT_EQ(Run({}, {L(0, 28, 11), L(1, 29, 999)}, 1), "0; 0 28 11 0 1 L0; 1 29 999 0 1 L1");
    // The grid opens on the row whose item was cleared; the row after it shows no texts either.
    Script().ExpectText("level", "L0").Expect("ok", "disabled");
    Script().Select("grid", 2).ExpectText("code", "").Press(kEventEsc);
    EXPECT_EQ(Run({}, {L(0, 28, 999), L(1, 29, 11)}, 2), "2; 0 28 999 0 1 L0; 1 29 11 0 1 L1");
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
}

// SELVAN's structure choice answers the structures queued, one each, then none.
TEST_F(BudgetRegisterTest, TheStructureChoiceAnswersWhatWasQueuedThenNone) {
    host::QueueStructureChoice(5);
    host::QueueStructureChoice(9);
    for (const int32_t chosen : {5, 9, 0}) EXPECT_EQ(Call<decl::selvan::f_BdjTmplSelect_>(), chosen);
}

class PostingsViewTest : public BudgetRegisterTest {
protected:
    void SetUp() override {
        BudgetRegisterTest::SetUp();
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO Srd (Srd_CdDoc, Srd_DocRcd, Srd_Rcd, Srd_OprNm, Srd_DocNmr) VALUES (31, 1, 1, 'Оплата', "
            "'П-1');"
            "INSERT INTO SDoc (SDoc_Rcd, SDoc_NmShort) VALUES (31, 'ПД');"
            "INSERT INTO SprPls (SprPls_Rcd, SprPls_Sch) VALUES (301, '2311'), (302, '6211');"
            "INSERT INTO Svl (Svl_Rcd, Svl_Cd) VALUES (1, 'UAH');"
            "INSERT INTO SrdPrw (bookmark, Srd_Rcd, Srd_CdDoc, Prw_Dt, Prw_Kt, Prw_Val, Prw_ValCur, Prw_Sm) VALUES "
            "(5, 1, 31, 301, 302, 1, 1, 12.346), (7, 1, 31, 302, 301, 1, 1, 3);");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    std::string View(const std::vector<int32_t>& bookmarks) {
        char text[1024] = {};
        Call<reg::f_PostingsView_>(700, bookmarks.data(), static_cast<int32_t>(bookmarks.size()), text,
                                   uint32_t{sizeof text});
        return text;
    }
};

TEST_F(PostingsViewTest, APostingIsShownAsOftenAsTheCellHoldsIt) {
    EXPECT_EQ(View({7, 5, 5, 9, 5}),
              "filled 1 decimals 2\n"
              "5 1235 ПД 2311 6211 UAH\n5 1235 ПД 2311 6211 UAH\n5 1235 ПД 2311 6211 UAH\n"
              "7 300 ПД 6211 2311 UAH\n"
              "closed decimals 6");
    EXPECT_EQ(View({}), "filled 0 decimals 6\nclosed decimals 6");
}

// A side with an item shows HADREL's text of it, a side without none; Enter on the grid and the menu
// command open the posting's transaction.
TEST_F(PostingsViewTest, TheRowsShowTheirItemsAndOpenTheirPostingTransaction) {
    Database().Execute(
        "INSERT INTO XANL (XANL_RCD, XANL_KRT, XANL_CD, XANL_NM) VALUES (4001, 5, 'A1', 'Школа');"
        "UPDATE SrdPrw SET Prw_RcdCrdDt = 4001 WHERE bookmark = 5;"
        "UPDATE SrdPrw SET Prw_RcdCrdKt = 4001 WHERE bookmark = 7");
    Script().Press(8894).KeyIn("grid", kEventEnterAlt).Press(1917).KeyIn("sum", kEventEnterAlt).Press(kEventEsc);
    char text[512] = {};
    const int32_t bookmarks[] = {5, 7};
    EXPECT_EQ(Call<reg::f_PostingsForm_>(700, bookmarks, 2, text, uint32_t{sizeof text}), kEventCancel);
    EXPECT_STREQ(text, "5 dt=A1 Школа kt=\n7 dt= kt=A1 Школа\n");
    EXPECT_EQ(CallsOf("JORVAL.f_OpenCrdBsTrn_("),
              (std::vector<std::string>{"JORVAL.f_OpenCrdBsTrn_(1, 10)", "JORVAL.f_OpenCrdBsTrn_(1, 13)"}));
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
}

// Server type 2 refuses lists of more than 999: each statement takes at most 999 bookmarks, a bookmark
// held twice counts once; type 1 keeps one statement.
TEST_F(PostingsViewTest, ServerTypeTwoReadsTheBookmarksInListsOfAtMost999) {
    std::vector<int32_t> bookmarks;
    for (int32_t bookmark = 1; bookmark <= 1001; ++bookmark) bookmarks.push_back(bookmark);
    bookmarks.push_back(999);
    struct Case {
        uint32_t serverType;
        const char* lists;
    };
    const Case cases[] = {{1, "1001 1..1001"}, {2, "999 1..999; 2 1000..1001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverType);
        char text[256] = {};
        Call<reg::f_PostingLists_>(bookmarks.data(), static_cast<int32_t>(bookmarks.size()), c.serverType, text,
                                   uint32_t{sizeof text});
        EXPECT_STREQ(text, c.lists);
    }
}

}  // namespace
}  // namespace velta::test
