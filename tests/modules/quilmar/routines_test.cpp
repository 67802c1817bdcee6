// The budget module's routines through TestQuilmarRoutines: the types of its four module fields, the
// wrappers of the host procedures it calls (fixed arguments, trace-mode counting, an unbound procedure
// answering its default) and its amounts, exact through the table service and a statement.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/procedure_table.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "routines_exports.h"
#include "storage/schema_files.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace test_quilmar_routines = decl::test_quilmar_routines;
namespace kavune = decl::kavune;

uint8_t CreateRecordSet(void*, uint16_t, int32_t, int32_t, int32_t, int32_t, uint8_t, int32_t, const char*) {
    return 1;
}

class QuilmarRoutinesTest : public QuilmarTest {
protected:
    void StartRoutines(bool trace = false) {
        host::HostConfig config = Config("TestQuilmarRoutines");
        config.debug = trace;
        Start("TestQuilmarRoutines", config);
        Host().linker().HostModule("KAVUNE").Add<kavune::s_DSR_Create_, &CreateRecordSet>();
    }
};

TEST_F(QuilmarRoutinesTest, TheFourModuleFieldsHaveTheirNamesAndTypes) {
    struct Expected {
        const char* name;
        uint32_t type;
        uint16_t length;
    };
    const Expected expected[] = {
        {"TypImp_Cd", 80, 0}, {"TypImp_Nm", 129, 20}, {"BdjP_Imp", 80, 0}, {"BdjP_Bmrk", 82, 0}};
    StartRoutines();
    for (int i = 0; i < 4; ++i) {
        const MeroFD* field = Call<test_quilmar_routines::f_ModuleField_>(i);
        ASSERT_NE(field, nullptr) << i;
        EXPECT_STREQ(field->name, expected[i].name);
        EXPECT_EQ(field->type, expected[i].type) << expected[i].name;
        EXPECT_EQ(field->length, expected[i].length) << expected[i].name;
        EXPECT_EQ(field->kind, kFdData) << expected[i].name;
        EXPECT_NE(field->storage, nullptr) << expected[i].name;
    }
    EXPECT_EQ(Call<test_quilmar_routines::f_ModuleField_>(4), nullptr);
}

TEST_F(QuilmarRoutinesTest, TheMenuWrappersPassTheFlagAndTheSetByte) {
    struct Case {
        int kind;  // 0 visible, 1 enable, 2 check
        int flag;
        std::string call;
    };
    const Case cases[] = {
        {1, 1, "KAVUNE.s_Mnu_ItemFlag_(0, 12, 3, 0)"},  {1, 2, "KAVUNE.s_Mnu_ItemFlag_(0, 12, 3, 1)"},
        {1, 0, "KAVUNE.s_Mnu_ItemFlag_(0, 12, 3, 1)"},  {2, 1, "KAVUNE.s_Mnu_ItemFlag_(0, 12, 8, 1)"},
        {2, 0, "KAVUNE.s_Mnu_ItemFlag_(0, 12, 8, 0)"},  {2, 2, "KAVUNE.s_Mnu_ItemFlag_(0, 12, 8, 0)"},
        {0, 1, "KAVUNE.s_Mnu_ItemFlag_(0, 12, 16, 0)"}, {0, 0, "KAVUNE.s_Mnu_ItemFlag_(0, 12, 16, 1)"},
    };
    StartRoutines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Host().transcript().Clear();
        ASSERT_EQ(Call<test_quilmar_routines::f_MenuItem_>(c.kind, 0, 12, c.flag), 1);
        EXPECT_EQ(CallsOf("KAVUNE.s_Mnu_ItemFlag_("), std::vector<std::string>{c.call});
    }
}

TEST_F(QuilmarRoutinesTest, ARecordSetIsCreatedWithNineArgumentsInsideAnEnvironmentLink) {
    StartRoutines();
    Host().transcript().Clear();
    int32_t recordSet = 0;
    EXPECT_EQ(Call<test_quilmar_routines::f_DsrCreate_>(&recordSet, 3, 4, 5, 6, uint8_t{7}, 8), 1);
    EXPECT_EQ(CallsOfAny({"KAVUNE.s_DSR_Create_(", "env.LinkModule"}),
              (std::vector<std::string>{"env.LinkModule TestQuilmarRoutines 1",
                                        "KAVUNE.s_DSR_Create_(ptr, 0, 3, 4, 5, 6, 7, 8, \"TestQuilmarRoutines\")",
                                        "env.LinkModule TestQuilmarRoutines 0"}));
}

// Without the host's procedure the wrappers answer their default, and no box is shown.
TEST_F(QuilmarRoutinesTest, AnUnboundProcedureAnswersItsDefaultWithoutABox) {
    StartRoutines();
    Host().linker().HostModule("KAVUNE").Remove("s_DSR_Create_");
    Host().linker().HostModule("KAVUNE").Remove("s_FinishCoffee_");
    int32_t recordSet = 0;
    EXPECT_EQ(Call<test_quilmar_routines::f_DsrCreate_>(&recordSet, 3, 4, 5, 6, uint8_t{7}, 8), 0);
    EXPECT_EQ(Call<test_quilmar_routines::f_FinishCoffee_>(), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QuilmarRoutinesTest, InTraceModeWhatWasCreatedAndNotDestroyedIsReportedAtExit) {
    struct Case {
        const char* name;
        bool destroyGrid;
        bool finishCoffee;
        std::vector<std::string> boxes;
    };
    const std::string left = "Выход из модуля | TestQuilmarRoutines\nНе вызван деструктор для метода\n";
    const Case cases[] = {
        {"all ended", true, true, {}},
        {"a grid left", false, true, {left + "s_DSR_Create_ (1)"}},
        {"an indicator left", true, false, {left + "s_StartCoffee_ (1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRoutines(true);
        // The indicator is counted down even where the host lacks its end.
        Host().linker().HostModule("KAVUNE").Remove("s_FinishCoffee_");
        int32_t recordSet = 0;
        ASSERT_EQ(Call<test_quilmar_routines::f_DsrCreate_>(&recordSet, 3, 4, 5, 6, uint8_t{7}, 8), 1);
        Call<test_quilmar_routines::f_StartCoffee_>("Ждите");
        if (c.destroyGrid) Call<test_quilmar_routines::f_DsrDestroy_>(&recordSet);
        if (c.finishCoffee) Call<test_quilmar_routines::f_FinishCoffee_>();
        Host().transcript().Clear();
        ASSERT_EQ(Host().loader().Unload("TestQuilmarRoutines"), 1);
        EXPECT_EQ(BoxTexts(), c.boxes);
        TearDown();
    }
}

// 12 345 678 901.234567 has more digits than a double keeps: as a REAL it would come back as
// ...234568. Stored as the scaled integer it comes back exact, as does the smallest negative amount.
TEST_F(QuilmarRoutinesTest, BudgetAmountsComeBackExactThroughTheTableServiceAndAStatement) {
    StartRoutines();
    for (int64_t amount : {int64_t{12345678901234567}, int64_t{-1}, int64_t{0}, INT64_MAX, INT64_MIN}) {
        SCOPED_TRACE(amount);
        int64_t viaTable = 0;
        int64_t viaStatement = 0;
        ASSERT_EQ(Call<test_quilmar_routines::f_AmountRoundTrip_>(amount, &viaTable, &viaStatement), 1);
        EXPECT_EQ(viaTable, amount);
        EXPECT_EQ(viaStatement, amount);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QuilmarRoutinesTest, NumbersJoinIntoAnInListAndCodesOfZerosClearToEmpty) {
    StartRoutines();
    struct Join {
        std::vector<uint32_t> numbers;
        const char* text;
        int32_t count;
    };
    const Join joins[] = {{{7, 12, 30}, "7,12,30", 3}, {{}, "", 0}, {{4294967295U}, "4294967295", 1}};
    for (const Join& c : joins) {
        SCOPED_TRACE(c.text);
        char text[64] = "x";
        EXPECT_EQ(Call<test_quilmar_routines::f_JoinNumbers_>(c.numbers.data(), static_cast<int32_t>(c.numbers.size()),
                                                              text, sizeof text),
                  c.count);
        EXPECT_STREQ(text, c.text);
    }
    struct Code {
        const char* given;
        const char* cleared;
    };
    const Code codes[] = {{"  000 ", ""}, {" 0100 ", "0100"}, {"\t0\r\n", ""},
                          {"   ", ""},    {"00 1", "00 1"},   {"2210", "2210"}};
    for (const Code& c : codes) {
        SCOPED_TRACE(c.given);
        char text[16];
        std::snprintf(text, sizeof text, "%s", c.given);
        Call<test_quilmar_routines::f_ZeroCodeClear_>(text);
        EXPECT_STREQ(text, c.cleared);
    }
}

TEST_F(QuilmarRoutinesTest, ARecordBufferGuardRestoresItsBaseAndWithoutABaseRestoresNothing) {
    StartRoutines();
    EXPECT_EQ(Call<test_quilmar_routines::f_GuardedSum_>(1), 1);
    EXPECT_EQ(Call<test_quilmar_routines::f_GuardedSum_>(0), 2);
}

// The cursor options keep their values per open table and answer the one they held; a table that is not
// open keeps none. Date operations 30 and 31 give the month's first and last day.
TEST_F(QuilmarRoutinesTest, CursorOptionsAnswerTheirFormerValueAndMonthDatesBoundTheMonth) {
    StartRoutines();
    constexpr uint16_t kFeb15Of2024 = 53736;
    int32_t answers[7] = {};
    ASSERT_EQ(Call<test_quilmar_routines::f_CursorOptionsAndMonth_>(kFeb15Of2024, answers), 1);
    EXPECT_EQ(std::vector<int32_t>(std::begin(answers), std::end(answers)),
              (std::vector<int32_t>{0, 1, 0, 2, 0, 53722, 53750}));
}

TEST_F(QuilmarRoutinesTest, TheSmallWindowsNameTheirFormsAndKeepWhatTheCallerGives) {
    StartRoutines();
    char text[160] = "";
    ASSERT_EQ(Call<test_quilmar_routines::f_SmallWindows_>(text, static_cast<uint32_t>(sizeof text)), 1);
    EXPECT_STREQ(text, "FIN\\wBdjCPrwView SVl_Cd UAH 700 1 FIN\\wSelvanFltVd 1");
}

// Each (budget, user) pair of the access rows gets a view of its own, numbered on from the views'
// largest, and its rows then name it; where budget + user would coincide ((1, 2) and (2, 1)) the
// pairs still part. Once views exist nothing runs again; a failing statement keeps nothing.
TEST_F(QuilmarRoutinesTest, BudgetAccessRowsBecomeOneFilterViewPerBudgetAndUser) {
    StartRoutines();
    storage::Connection& database = Service().Catalogue().WorkConnection();
    storage::CreateSchemaTables(database, Host().config().resourceDir / "schema");
    database.Execute(
        "INSERT INTO Users (User_Rcd, User_Nm) VALUES (1, 'Іваненко'), (2, 'Петренко');"
        "INSERT INTO Bdj (Bdj_Rcd, Bdj_FltCRC) VALUES (1, 1), (2, 0);"
        "INSERT INTO BdjAcc (BdjAcc_Rcd, BdjAcc_Usr, BdjAcc_BdjRcd, BdjAcc_CRCRcd) VALUES "
        "(10, 2, 1, 100), (11, 1, 2, 200), (12, 2, 1, 101)");
    const auto state = [&] {
        std::vector<std::string> rows = QueryRows(database, "SELECT BdjAcc_Rcd, BdjAcc_Usr FROM BdjAcc ORDER BY 1", 2);
        for (const auto& part :
             {QueryRows(database, "SELECT BdjAcc_Rcd, Bdj_Rcd, BdjAcc_Nm FROM BdjAccVd ORDER BY 1", 3),
              QueryRows(database, "SELECT Bdj_Rcd, BdjNst_Usr, BdjNst_AccVd, BdjNst_FltCRC FROM BdjNst ORDER BY 3", 4)})
            rows.insert(rows.end(), part.begin(), part.end());
        return rows;
    };
    const std::vector<std::string> before = state();
    database.Execute(
        "CREATE TEMP TRIGGER refused BEFORE INSERT ON BdjNst WHEN NEW.BdjNst_AccVd = 2 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(Call<test_quilmar_routines::f_ConvertBdjAccess_>(), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error | SQL statement qBdjNstIns failed:\nrefused",
                                                    "Ошибка | Изменения не сохранены."}));
    EXPECT_EQ(state(), before);
    database.Execute("DROP TRIGGER refused");

    EXPECT_EQ(Call<test_quilmar_routines::f_ConvertBdjAccess_>(), 1);
    const std::vector<std::string> converted = {
        "10|1", "11|2", "12|1", "1|1|Фильтр - Петренко", "2|2|Фильтр - Іваненко", "1|2|1|1", "2|1|2|0"};
    EXPECT_EQ(state(), converted);
    database.Execute("INSERT INTO BdjAcc (BdjAcc_Rcd, BdjAcc_Usr, BdjAcc_BdjRcd) VALUES (13, 1, 1)");
    EXPECT_EQ(Call<test_quilmar_routines::f_ConvertBdjAccess_>(), 1);
    EXPECT_EQ(QueryRows(database, "SELECT BdjAcc_Usr FROM BdjAcc WHERE BdjAcc_Rcd = 13", 1),
              std::vector<std::string>{"1"});
    EXPECT_EQ(QueryRows(database, "SELECT COUNT(*) FROM BdjAccVd", 1), std::vector<std::string>{"2"});
}

// The model's column kinds and the cursor over its plan cells (date order, rows by key); an opening
// balance is no plan column and a column the model lacks has kind 0.
TEST_F(QuilmarRoutinesTest, TheModelTellsItsColumnKindsAndWalksItsCells) {
    StartRoutines();
    char text[256] = "";
    EXPECT_EQ(Call<test_quilmar_routines::f_CellsAndKinds_>(text, uint32_t{sizeof text}), 2);
    EXPECT_STREQ(text, "1 2 4 0 100 010 001 10:7=500 20:3=250 ");
    int64_t a = 1'250'000;                                                 // 12 500.00 with 2 decimals
    Call<test_quilmar_routines::f_StackAddInto_>(&a, int64_t{1'005'000});  // 1.005 with 6
    EXPECT_EQ(a, 1'250'101);
    EXPECT_EQ(Call<test_quilmar_routines::f_CheckerNames_>(text, uint32_t{sizeof text}), 1);
    EXPECT_STREQ(text, "qwBdj1 qwBdj2 0");
    // The card editor counts the receivers that have a place and keeps them all.
    int32_t kept = 0;
    EXPECT_EQ(Call<test_quilmar_routines::f_CardPlaces_>(&kept), 2);
    EXPECT_EQ(kept, 3);
}

// Marking a base whole marks each of its records by number, once however often it is marked.
TEST_F(QuilmarRoutinesTest, MarkingABaseWholeMarksEachRecordByItsNumber) {
    StartRoutines();
    Service().Catalogue().WorkConnection().Execute("INSERT INTO Bdj (Bdj_Rcd) VALUES (30), (7), (12)");
    char text[64] = "";
    EXPECT_EQ(Call<test_quilmar_routines::f_MarkAllBudgets_>(text, uint32_t{sizeof text}), 3);
    EXPECT_STREQ(text, "7 12 30 ");
    EXPECT_EQ(Call<test_quilmar_routines::f_MarkAllBudgets_>(text, uint32_t{sizeof text}), 3);
}

// A form that answered 0 to its close stays open until it answers otherwise; its window handle is
// known while it runs and gone after.
TEST_F(QuilmarRoutinesTest, AFormThatBlocksItsCloseStaysOpenUntilItAllowsIt) {
    struct Case {
        int32_t allowed;
        std::vector<std::string> refusals;
    };
    const Case cases[] = {
        {1, {}},
        {0, {"form TST\\wCloseQuery refused to close"}},
    };
    StartRoutines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowed);
        Host().transcript().Clear();
        host::UiScript& script = Host().windows().script().Close();
        if (c.allowed == 0) script.Press(317).Close();
        uintptr_t handles[2] = {0, 1};
        EXPECT_EQ(Call<test_quilmar_routines::f_RunClosingForm_>(c.allowed, handles), kEventCancel);
        std::vector<std::string> refusals;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.ends_with("refused to close")) refusals.push_back(note);
        EXPECT_EQ(refusals, c.refusals);
        EXPECT_TRUE(script.Empty());
        EXPECT_NE(handles[0], 0u);
        EXPECT_EQ(handles[1], 0u);
        EXPECT_EQ(CountCalls("window.CanClose(" + std::to_string(c.allowed) + ")"), 1u);
    }
}

}  // namespace
}  // namespace velta::test
