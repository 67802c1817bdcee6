// The budget card editor through TestQuilmarRoutines: the card's period range, the number it proposes,
// its period date, the presets of its placements, the consolidated budget it chooses at opening and the
// checks of its OK.
#include <algorithm>
#include <string>
#include <vector>

#include "card_routines_exports.h"
#include "quilmar_fixture.h"
#include "routines_exports.h"
#include "storage/schema_files.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace card = decl::test_quilmar_card;
namespace routines = decl::test_quilmar_routines;

struct Day {
    int32_t day, month, year;
};

class CardEditorTest : public QuilmarTest {
protected:
    void SetUp() override {
        Start("TestQuilmarRoutines", Config("TestQuilmarRoutines"));
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    host::UiScript& Script() { return Host().windows().script(); }
    uint16_t Number(Day date) {
        routines::DateParts parts;
        Call<routines::f_DateFromDMY_>(date.day, date.month, date.year, &parts);
        return parts.number;
    }
    void Budget(int32_t budget, int32_t structure, const char* from, const char* to) {
        Database().Execute("INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr) VALUES (" +
                           std::to_string(budget) + ", " + std::to_string(structure) + ", '" + from + "', '" + to +
                           "', 'N" + std::to_string(budget) + "')");
    }
    // Budget 700 of structure 5 from 10 February 2024, and two budgets of structure 9 covering 2024: 901
    // that year alone, 902 up to the end of 2025.
    void CoveringBudgets() {
        Database().Execute("INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Nm) VALUES (9, 'Звіт')");
        Budget(700, 5, "2024-02-10", "2024-12-31");
        Budget(901, 9, "2024-01-01", "2024-12-31");
        Budget(902, 9, "2024-01-01", "2025-12-31");
    }
    // A card of structure 5 on the year kind, the user's script ended by closing it.
    static card::CardSetup Setup(int32_t budget = 0) {
        card::CardSetup setup{};
        setup.structure = 5;
        setup.budget = budget;
        setup.periodKind = 104;
        return setup;
    }
    card::CardResult Run(const card::CardSetup& setup, int32_t* end = nullptr) {
        card::CardResult result{};
        const int32_t answer = Call<card::f_BudgetCardRun_>(&setup, &result);
        if (end != nullptr) *end = answer;
        EXPECT_FALSE(Host().windows().TakeScriptFailure()) << Host().transcript().Render();
        return result;
    }
};

// Weeks run from 1 January to the last day of the date's own week, also in years whose 1 January falls
// late in a week; the other kinds give the span holding the date, an unknown kind none.
TEST_F(CardEditorTest, ThePeriodRangeHoldsTheCardsDate) {
    struct Case {
        const char* what;
        int32_t kind;
        Day date;
        int32_t answer;
        Day first, last;
    };
    const Case cases[] = {
        {"a week of a year starting on a Monday", 100, {10, 1, 2024}, 1, {1, 1, 2024}, {14, 1, 2024}},
        {"a week of a year starting on a Saturday", 100, {5, 1, 2022}, 1, {1, 1, 2022}, {9, 1, 2022}},
        {"week 0 of a year starting on a Sunday", 100, {1, 1, 2023}, 1, {1, 1, 2023}, {1, 1, 2023}},
        {"a month", 101, {15, 2, 2024}, 1, {1, 2, 2024}, {29, 2, 2024}},
        {"a quarter", 102, {15, 5, 2024}, 1, {1, 4, 2024}, {30, 6, 2024}},
        {"a half-year", 103, {15, 8, 2024}, 1, {1, 7, 2024}, {31, 12, 2024}},
        {"a year", 104, {15, 8, 2024}, 1, {1, 1, 2024}, {31, 12, 2024}},
        {"an unknown kind", 105, {15, 8, 2024}, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t range[2] = {};
        EXPECT_EQ(Call<card::f_CardPeriod_>(c.kind, Number(c.date), range), c.answer);
        EXPECT_EQ(range[0], Number(c.first));
        EXPECT_EQ(range[1], Number(c.last));
    }
}

// An empty number is proposed as one more than the budgets there are; a given one stays.
TEST_F(CardEditorTest, ANewCardProposesTheNextNumber) {
    for (int32_t budget = 1; budget <= 41; ++budget) Budget(budget, 5, "2024-01-01", "2024-12-31");
    struct Case {
        const char* given;
        const char* number;
    };
    const Case cases[] = {{"", "42"}, {"17", "17"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        card::CardSetup setup = Setup();
        std::snprintf(setup.number, sizeof setup.number, "%s", c.given);
        Script().Press(kEventOk);
        int32_t end = 0;
        EXPECT_EQ(std::string(Run(setup, &end).number), c.number);
        EXPECT_EQ(end, kEventOk);
    }
}

// A saved budget's card takes its period from the budget's start, a new one from the server's date.
TEST_F(CardEditorTest, TheCardsPeriodDateIsASavedBudgetsOwn) {
    Budget(700, 5, "2022-01-05", "2022-12-31");
    Script().Close();
    const card::CardResult saved = Run(Setup(700));
    EXPECT_EQ(std::string(saved.periodDate), "5.1.2022");
    EXPECT_NE(std::string(saved.serverDate), "5.1.2022");
    Script().Close();
    const card::CardResult fresh = Run(Setup());
    EXPECT_EQ(std::string(fresh.periodDate), fresh.serverDate);
    EXPECT_NE(std::string(fresh.periodDate), "0.0.0");
}

// The period combo edits the card's date; the placements' grid is enabled only with a placed receiver,
// and a locked period disables the combo and the grid.
TEST_F(CardEditorTest, ALockedPeriodDisablesItsComboAndThePlacements) {
    struct Case {
        const char* what;
        int32_t lockPeriod, place;
        std::vector<std::string> enabled;
    };
    const Case cases[] = {
        {"nothing placed", 0, 0, {"window.EnableControl(0x9000001, 0)"}},
        {"a placed receiver", 0, 1, {"window.EnableControl(0x9000001, 1)"}},
        {"a locked period",
         1,
         1,
         {"window.EnableControl(0x9000001, 1)", "window.EnableControl(0x600000a, 0)",
          "window.EnableControl(0x9000001, 0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        card::CardSetup setup = Setup();
        setup.lockPeriod = c.lockPeriod;
        setup.placeCount = 1;
        setup.receivers[0] = 34;
        setup.places[0] = c.place;
        Script().Close();
        Run(setup);
        EXPECT_EQ(CallsOf("KAVUNE.f_cmbAddUsrCombo_(0, 100663306, ").size(), 1U);
        EXPECT_EQ(CallsOfAny({"window.EnableControl(0x600000a", "window.EnableControl(0x9000001"}), c.enabled);
    }
}

// The journal code after its first four characters presets a placed responsibility centre without an
// item; other receivers, an item already given and a short code are left alone.
TEST_F(CardEditorTest, TheJournalCodePresetsThePlacedCentre) {
    Database().Execute(
        "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM, XANL_KRT) VALUES (301, 0, '123', 'Відділ', 33), "
        "(302, 0, '123', 'Склад', 34)");
    struct Case {
        const char* what;
        const char* journalCode;
        int32_t place, item;
        int32_t centre, other;
    };
    const Case cases[] = {
        {"a placed centre without item", "ABCD123", 1, 0, 301, 0},
        {"a code of four characters", "ABCD", 1, 0, 0, 0},
        {"a code naming no centre", "ABCD999", 1, 0, 0, 0},
        {"a centre with an item", "ABCD123", 1, 77, 77, 0},
        {"a centre not placed", "ABCD123", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card::CardSetup setup = Setup();
        std::snprintf(setup.journalCode, sizeof setup.journalCode, "%s", c.journalCode);
        setup.placeCount = 2;
        setup.receivers[0] = 33;
        setup.places[0] = c.place;
        setup.items[0] = c.item;
        setup.receivers[1] = 34;
        setup.places[1] = 1;
        Script().Close();
        const card::CardResult result = Run(setup);
        EXPECT_EQ(result.items[0], c.centre);
        EXPECT_EQ(result.items[1], c.other);
    }
}

// A custom dictionary's placement takes the one item the user is granted among those whose owner lies in
// the same dictionary, even when it held another; several granted or none leave it.
TEST_F(CardEditorTest, TheOnlyGrantedDictionaryItemPresetsItsPlacement) {
    Database().Execute(
        "INSERT INTO SprFAnl (SprF_CdSpr, SprF_Rcd, SprF_Own) VALUES (100005, 10, 0), (100005, 11, 10), "
        "(100005, 12, 10), (100005, 13, 50), (100006, 50, 0);"
        "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM, XANL_KRT) VALUES (11, 0, 'A', 'А', 1005), "
        "(12, 0, 'B', 'Б', 1005), (13, 0, 'C', 'В', 1005)");
    struct Case {
        const char* what;
        std::vector<int32_t> granted;
        int32_t item;
    };
    const Case cases[] = {
        {"one item granted", {12}, 12},
        {"two items granted", {11, 12}, 11},
        {"an item owned outside the dictionary", {13}, 11},
        {"none granted", {}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database().Execute("DELETE FROM UserOuObj");
        for (const int32_t item : c.granted)
            Database().Execute("INSERT INTO UserOuObj (UsrObj_Type, UsrObj_Rcd, UsrOu_Role, UsrOu_CdUsr) VALUES (5, " +
                               std::to_string(item) + ", 0, 1)");
        card::CardSetup setup = Setup();
        setup.placeCount = 1;
        setup.receivers[0] = 1005;
        setup.places[0] = 1;
        setup.items[0] = 11;
        Script().Close();
        EXPECT_EQ(Run(setup).items[0], c.item);
    }
}

// At opening, the one budget of the consolidating structure covering the card's period is chosen; with
// two, or a budget already chosen, nothing changes.
TEST_F(CardEditorTest, TheOnlyCoveringConsolidatedBudgetIsChosenAtOpening) {
    CoveringBudgets();
    Database().Execute("INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Nm) VALUES (8, 'Зведений')");
    Budget(801, 8, "2024-01-01", "2024-12-31");
    Budget(803, 8, "2023-01-01", "2023-12-31");
    struct Case {
        const char* what;
        int32_t structureTemplate, given, chosen;
    };
    const Case cases[] = {
        {"one covering budget", 8, 0, 801},
        {"two covering budgets", 9, 0, 0},
        {"a budget already chosen", 8, 803, 803},
        {"no consolidating structure", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card::CardSetup setup = Setup(700);
        setup.structureTemplate = c.structureTemplate;
        setup.consolidated = c.given;
        Script().Press(kEventOk);
        EXPECT_EQ(Run(setup).consolidated, c.chosen);
    }
}

// The consolidated and control budgets show their number and structure's name; one that cannot be read
// becomes none. Without a consolidating structure the consolidated budget's controls are disabled.
TEST_F(CardEditorTest, TheChosenBudgetsShowTheirNumberAndStructure) {
    Database().Execute(
        "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Nm) VALUES (8, 'Зведений'), (5, 'Кошторис');"
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Nmr) VALUES (801, 8, 'З-1'), (702, 5, 'К-2')");
    struct Case {
        const char* what;
        int32_t structureTemplate, consolidated, control;
        const char *consolidatedNumber, *consolidatedStructure, *controlNumber, *controlStructure;
        int32_t keptConsolidated, keptControl;
        std::vector<std::string> disabled;
    };
    const Case cases[] = {
        {"both read", 8, 801, 702, "З-1", "Зведений", "К-2", "Кошторис", 801, 702, {}},
        {"neither there", 8, 999, 998, "", "", "", "", 0, 0, {}},
        {"no consolidating structure",
         0,
         801,
         702,
         nullptr,
         nullptr,
         "К-2",
         "Кошторис",
         801,
         702,
         {"window.EnableControl(0x6000014, 0)", "window.EnableControl(0x6000015, 0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        card::CardSetup setup = Setup();
        setup.structureTemplate = c.structureTemplate;
        setup.consolidated = c.consolidated;
        setup.controlBudget = c.control;
        // Without a consolidating structure its controls show nothing bound.
        if (c.structureTemplate != 0)
            Script()
                .ExpectText("consolidated", c.consolidatedNumber)
                .ExpectText("consolidated-structure", c.consolidatedStructure);
        Script()
            .ExpectText("control-budget", c.controlNumber)
            .ExpectText("control-structure", c.controlStructure)
            .Press(kEventOk);
        const card::CardResult result = Run(setup);
        EXPECT_EQ(result.consolidated, c.keptConsolidated);
        EXPECT_EQ(result.controlBudget, c.keptControl);
        EXPECT_EQ(CallsOfAny({"window.EnableControl(0x6000014", "window.EnableControl(0x6000015"}), c.disabled);
    }
}

// Each chooser lists the budgets covering the card's period (its structure's own, within the journal,
// for the control budget; the consolidating structure's for the consolidated one) and the row picked
// becomes the budget shown; a period kind without range only beeps.
TEST_F(CardEditorTest, TheChoosersTakeTheBudgetPickedInTheCardsPeriod) {
    Database().Execute(
        "INSERT INTO BdjStr (BdjStr_Rcd, BdjStr_Nm) VALUES (5, 'Кошторис'), (9, 'Звіт');"
        "INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Jrn, Bdj_DatStart, Bdj_DatEnd, Bdj_Nmr) VALUES "
        "(700, 5, 0, '2024-02-10', '2024-12-31', 'N700'), (501, 5, 1, '2024-01-01', '2024-12-31', 'N501'), "
        "(502, 5, 2, '2024-01-01', '2024-12-31', 'N502'), (903, 9, 0, '2023-01-01', '2023-12-31', 'N903'), "
        "(901, 9, 0, '2024-01-01', '2024-12-31', 'N901'), (902, 9, 0, '2024-01-01', '2025-12-31', 'N902')");
    struct Case {
        const char* what;
        int32_t kind;
        const char* control;
        int32_t row;
        int32_t consolidated, controlBudget;
        const char* shown;
        std::vector<std::string> beeps;
    };
    const Case cases[] = {
        {"the consolidated budget", 104, "consolidated", 2, 902, 0, "N902", {}},
        {"the control budget", 104, "control-budget", 1, 0, 501, "N501", {}},
        {"a kind without range", 105, "consolidated", 0, 0, 0, "", {"MessageBeep(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        card::CardSetup setup = Setup(700);
        setup.periodKind = c.kind;
        setup.structureTemplate = 9;
        Script().KeyIn(c.control, 317);
        if (c.row != 0) Script().Select("list", c.row);
        Script().ExpectText(c.control, c.shown).Press(kEventOk);
        const card::CardResult result = Run(setup);
        EXPECT_EQ(result.consolidated, c.consolidated);
        EXPECT_EQ(result.controlBudget, c.controlBudget);
        EXPECT_EQ(CallsOf("MessageBeep("), c.beeps);
    }
}

// The consolidated budget's drop-down list offers the budgets of the consolidating structure covering the
// card's period, positioned on the chosen one; without a consolidating structure a list asked for is an
// empty work base, and a period kind without range leaves it unprepared.
TEST_F(CardEditorTest, TheConsolidatedListOffersTheCoveringBudgets) {
    CoveringBudgets();
    Budget(903, 9, "2023-01-01", "2023-12-31");
    struct Case {
        const char* what;
        int32_t kind, structureTemplate, given;
        int32_t rows;
        std::vector<int32_t> listed;
        int32_t current, consolidated;
    };
    const Case cases[] = {
        {"two covering budgets, none chosen", 104, 9, 0, 2, {901, 902}, 0, 0},
        {"one of them chosen", 104, 9, 901, 2, {901, 902}, 901, 901},
        {"no consolidating structure", 104, 0, 0, 0, {}, 0, 0},
        {"a kind without range", 105, 9, 0, -1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card::CardSetup setup = Setup(700);
        setup.periodKind = c.kind;
        setup.structureTemplate = c.structureTemplate;
        setup.consolidated = c.given;
        setup.requestList = 1;
        Script().Press(kEventOk);
        const card::CardResult result = Run(setup);
        EXPECT_EQ(result.listRows, c.rows);
        EXPECT_EQ(std::vector<int32_t>(result.listed, result.listed + std::max(result.listRows, 0)), c.listed);
        if (c.rows > 0) {
            EXPECT_EQ(result.listCurrent, c.current);
        }
        EXPECT_EQ(result.consolidated, c.consolidated);
    }
}

// A period changed after the list was opened empties it and forgets the consolidated budget with its
// shown number; before the first opening the choice stays.
TEST_F(CardEditorTest, APeriodChangeAfterTheListOpenedEmptiesItAndForgetsTheChoice) {
    CoveringBudgets();
    struct Case {
        const char* what;
        bool listOpened;
        int32_t rows, consolidated;
        const char* shown;
    };
    const Case cases[] = {
        {"after the list opened", true, -1, 0, ""},
        {"before the list opened", false, -1, 902, "N902"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card::CardSetup setup = Setup(700);
        setup.structureTemplate = 9;
        setup.consolidated = 902;
        if (c.listOpened) Script().KeyIn("consolidated", 10001).ExpectText("consolidated", "N902");
        Script().Type("period", "01.01.2024 - 31.12.2024").ExpectText("consolidated", c.shown).Press(kEventOk);
        const card::CardResult result = Run(setup);
        EXPECT_EQ(result.listRows, c.rows);
        EXPECT_EQ(result.consolidated, c.consolidated);
    }
}

// The consolidated control takes the list's current row: typed into without the list, it keeps the
// chosen budget; with the list opened on the chosen budget, that one stays chosen.
TEST_F(CardEditorTest, TheConsolidatedControlTakesTheListsRow) {
    CoveringBudgets();
    for (const bool listOpened : {false, true}) {
        SCOPED_TRACE(listOpened);
        card::CardSetup setup = Setup(700);
        setup.structureTemplate = 9;
        setup.consolidated = 902;
        if (listOpened) Script().KeyIn("consolidated", 10001);
        Script().Type("consolidated", "N901").Press(kEventOk);
        EXPECT_EQ(Run(setup).consolidated, 902);
    }
}

// A drawn row of the visa outline takes 259 when flagged, else 516 when it is the current user's, else 1.
TEST_F(CardEditorTest, AVisaOutlineRowTakesItsStyleFromItsFlagAndUser) {
    struct Case {
        const char* what;
        int32_t flag, user;
        const char* styles;
    };
    const Case cases[] = {
        {"flagged", 1, 1, "259"},
        {"the current user's", 0, 1, "516"},
        {"another user's", 0, 77, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card::CardSetup setup = Setup();
        setup.rowFlag = c.flag;
        setup.rowUser = c.user;
        Script().ExpectStyle("visas", 1, c.styles).Close();
        Run(setup);
    }
}

// The form's visa outline rows show six fields: five the platform builds, each under its name and the
// holder's address so that two cards keep theirs apart, and the module's own index.
TEST_F(CardEditorTest, TheVisaOutlineRowFieldsAreTheForms) {
    Script().Close();
    const std::string byte = std::to_string(kTypeByteNumber), text = std::to_string(kTypeText),
                      number = std::to_string(kTypeLongNumber);
    EXPECT_EQ(std::string(Run(Setup()).visaRowFields),
              "m_VisBird " + byte + " 0 unique;m_Login " + text + " 255 unique;m_FIO " + text + " 255 unique;m_URcd " +
                  number + " 0 unique;m_Flag " + byte + " 0 unique;m_Index " + number + " 0 local;");
}

// A card asked to show its visas first opens on the visa page with the card page disabled.
TEST_F(CardEditorTest, TheVisaPageFirstDisablesTheCardPage) {
    for (const int32_t first : {0, 1}) {
        SCOPED_TRACE(first);
        Host().transcript().Clear();
        card::CardSetup setup = Setup();
        setup.visaPageFirst = first;
        Script().Close();
        Run(setup);
        const std::vector<std::string> expected = {"window.EnableControl(0x1fa4, 0)",
                                                   "KAVUNE.s_Bm_Select_(ptr, 16777217, 8101)"};
        EXPECT_EQ(CallsOfAny({"window.EnableControl(0x1fa4", "KAVUNE.s_Bm_Select_("}),
                  first != 0 ? expected : std::vector<std::string>{});
    }
}

// 32 on the visa page toggles a visa and leaves the placed levels alone; on the placements' grid it
// clears the current level's item, which OK then asks for.
TEST_F(CardEditorTest, AVisaToggledOnItsPageKeepsThePlacedItems) {
    Database().Execute(
        "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM, XANL_KRT) VALUES (301, 0, '1', 'В', 33)");
    struct Case {
        const char* control;
        int32_t item, end;
    };
    const Case cases[] = {{"visas", 301, kEventOk}, {"holder", 301, kEventOk}, {"places", 0, kEventCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        card::CardSetup setup = Setup();
        setup.placeCount = 1;
        setup.receivers[0] = 33;
        setup.places[0] = 1;
        setup.items[0] = 301;
        Script().Select("places", 1).KeyIn(c.control, 32).Press(kEventOk);
        if (c.end != kEventOk) Script().Close();
        int32_t end = 0;
        EXPECT_EQ(Run(setup, &end).items[0], c.item);
        EXPECT_EQ(end, c.end);
    }
}

// OK with a placed receiver without item, or without a number or a period (a saved budget without a
// start shows none), moves the focus to what is missing, shows the message and keeps the card open; the
// first failure ends the checks.
TEST_F(CardEditorTest, OkNeedsEveryPlacedItemANumberAndAPeriod) {
    Database().Execute("INSERT INTO Bdj (Bdj_Rcd, BdjStr_Rcd, Bdj_Nmr) VALUES (701, 5, 'N701')");
    struct Case {
        const char* what;
        int32_t budget, item;
        const char* number;
        std::vector<std::string> calls;
        std::vector<std::string> boxes;
        int32_t end;
    };
    const std::string message = "Сообщение | Не указана аналитика размещения бюджета.";
    const Case cases[] = {
        {"a placed level without item", 0, 0, "", {"window.SetFocus(0x9000001)"}, {message}, kEventCancel},
        {"an empty number", 0, 301, "", {"MessageBeep(0)", "window.SetFocus(0x6000064)"}, {message}, kEventCancel},
        {"an empty period", 701, 301, "5", {"MessageBeep(0)", "window.SetFocus(0x600000a)"}, {message}, kEventCancel},
        {"all there", 0, 301, "5", {}, {}, kEventOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().transcript().Clear();
        card::CardSetup setup = Setup(c.budget);
        setup.placeCount = 1;
        setup.receivers[0] = 33;
        setup.places[0] = 1;
        setup.items[0] = c.item;
        Script().Type("number", c.number).Press(kEventOk);
        if (c.end != kEventOk) Script().Close();
        int32_t end = 0;
        Run(setup, &end);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(CallsOfAny({"window.SetFocus(", "MessageBeep("}), c.calls);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

}  // namespace
}  // namespace velta::test
