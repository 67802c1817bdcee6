// The universal import of planned sums (database 46) through the budget module's arena: the import
// dialog with its budget picker and mode list, then each record's path found by its codes and its
// sums put into the budget's plan by period, all written in one transaction once the file is read.
// The budget is a synthetic one of a quarter from April 2024 with month columns: KEKV codes 1000001
// to 1000003 at level 1 and entries 2000001 to 2000004 of a custom dictionary at level 2.
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "budget_stations.h"
#include "child_process.h"
#include "fixtures/budget_fixtures.h"
#include "maltorn/boxes.h"
#include "query_rows.h"
#include "quilmar_fixture.h"
#include "storage/schema_files.h"
#include "tembarok/universal_import.h"
#include "values/dates.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kLayout = "QZSYS:EXT\\BDJ\\IMP_BDJ.EXT";
constexpr const char* kAdd = "Добавить";
constexpr const char* kUpdate = "Обновить";
constexpr const char* kReplace = "Заменить";

// A record: its codes of levels 1 to 10, then pairs of a date (YYYYMMDD) and a sum.
std::string Line(const Texts& codes, const std::vector<std::pair<std::string, std::string>>& sums) {
    std::string line;
    for (size_t i = 0; i < 10; ++i) line += (i < codes.size() ? codes[i] : "") + ";";
    for (size_t j = 0; j < 12; ++j) {
        if (j < sums.size())
            line += sums[j].first + ";" + sums[j].second;
        else
            line += ";";
        if (j + 1 < 12) line += ";";
    }
    return line;
}

class BudgetPlanImport : public QuilmarTest {
protected:
    // The user (1) holds rights under the access types of economic codes (21) and custom dictionaries
    // (9), none on the object 0: the access module reports them unrestricted.
    void SetUp() override {
        Start();
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        Database().Execute(
            "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_CdUsr) VALUES (1, 21, 1), (1, 9, 1)");
    }
    storage::Connection& Database() { return Service().Catalogue().WorkConnection(); }
    Texts Rows(const std::string& sql, int columns) { return QueryRows(Database(), sql, columns); }
    host::UiScript& Script() { return Host().windows().script(); }

    void WriteBudget(std::vector<fixtures::FixtureLevel> levels = {{fixtures::kKindKekv, 3, 0}, {1001, 4, 0}}) {
        fixtures::BudgetFixtureShape shape;
        shape.levels = std::move(levels);
        shape.start = values::MakeDate(1, 4, 2024);
        shape.planShare = 0;
        fixtures::BudgetFixture budget;
        ASSERT_EQ(fixtures::WriteBudgetFixture(Database(), shape, budget), "");
    }

    int RunImport(const Texts& lines) {
        const auto path = Host().config().dataRoot / "PLAN.TXT";
        std::ofstream file(path, std::ios::binary);
        for (const std::string& line : lines) file << line << "\r\n";
        file.close();
        Host().transcript().Clear();
        return Host().universalImport().Run(46, path.string(), kLayout, 0);
    }
    // The user picks the first budget of the list (the pick takes it) and the mode, then accepts.
    int Import(const char* mode, const Texts& lines) {
        Script().KeyIn("budget", 317).Select("list", 1).Pick("mode", mode).Press(kEventOk);
        return RunImport(lines);
    }
    // Period start, end and sum (6 decimals) of the budget's plan rows.
    Texts Plan() {
        return Rows("SELECT BdjP_DateB, BdjP_DateE, BdjP_Sm FROM BdjParam WHERE Bdj_Rcd = 700 ORDER BY 1, 3", 3);
    }
};

// Two stored rows (path A in April, path B in May), then a file of two April sums for path A.
TEST_F(BudgetPlanImport, EachModeAddsReplacesOrStartsTheBudgetAnew) {
    const Texts pathA = {"1000001", "2000001"};
    const Texts pathB = {"1000002", "2000003"};
    struct Case {
        const char* name;
        const char* mode;
        Texts lines;
        Texts plan;
        const char* total;
    };
    const Case cases[] = {
        {"add: both sums add to the stored one",
         kAdd,
         {Line(pathA, {{"20240410", "5.00"}}), Line(pathA, {{"20240420", "7.00"}})},
         {"2024-04-01|2024-04-30|112000000", "2024-05-01|2024-05-31|50000000"},
         "import total: 1 records imported"},
        {"update: the first sum replaces the stored one, the second adds",
         kUpdate,
         {Line(pathA, {{"20240410", "5.00"}}), Line(pathA, {{"20240420", "7.00"}})},
         {"2024-04-01|2024-04-30|12000000", "2024-05-01|2024-05-31|50000000"},
         "import total: 1 records imported"},
        {"replace: no row the file does not name stays",
         kReplace,
         {Line(pathA, {{"20240410", "5.00"}}), Line(pathA, {{"20240420", "7.00"}})},
         {"2024-04-01|2024-04-30|12000000"},
         "import total: 1 records imported"},
        {"a third date of 0 ends the record's periods",
         kAdd,
         {Line(pathA, {{"20240405", "1.00"}, {"20240505", "2.00"}, {"", "3.00"}, {"20240605", "4.00"}})},
         {"2024-04-01|2024-04-30|101000000", "2024-05-01|2024-05-31|2000000", "2024-05-01|2024-05-31|50000000"},
         "import total: 2 records imported"},
    };
    WriteBudget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute("DELETE FROM BdjParam");
        ASSERT_EQ(Import(kAdd, {Line(pathA, {{"20240401", "100.00"}}), Line(pathB, {{"20240531", "50.00"}})}), 0);
        ASSERT_EQ(Plan().size(), 2u);
        EXPECT_EQ(Import(c.mode, c.lines), 0);
        EXPECT_EQ(Plan(), c.plan);
        EXPECT_EQ(ImportProtocol(), Texts{c.total});
        EXPECT_TRUE(Script().Empty());
    }
}

TEST_F(BudgetPlanImport, APathOutsideTheBudgetAndADateOutsideItsPeriodsAreToldOnTheirRecord) {
    WriteBudget();
    EXPECT_EQ(Import(kAdd, {Line({"1000001", "2000009", "x"}, {{"20240410", "5.00"}}),
                            Line({"1000002", "2000002"}, {{"20250110", "5.00"}, {"20240610", "6.00"}})}),
              0);
    EXPECT_EQ(
        ImportProtocol(),
        (Texts{"Ошибочные аналитические реквизиты: cd1=1000001,cd2=2000009,cd3=x,cd4=,cd5=,cd6=,cd7=,cd8=,cd9=,"
               "cd10= ",
               "Сумма на дату \"10.01.2025\", не попадает ни в один период.", "import total: 1 records imported"}));
    EXPECT_EQ(Plan(), Texts{"2024-06-01|2024-06-30|6000000"});
}

TEST_F(BudgetPlanImport, TheDialogAsksForABudgetAndItsCancelImportsNothing) {
    WriteBudget();
    const Texts lines = {Line({"1000001", "2000001"}, {{"20240410", "5.00"}})};
    Script().Press(kEventOk).Press(27);
    EXPECT_EQ(RunImport(lines), 0);
    EXPECT_EQ(BoxTexts(), Texts{"Ошибка. | Не выбран бюджет."});
    EXPECT_EQ(ImportProtocol(), Texts{"import total: 0 records imported"});
    EXPECT_EQ(Plan(), Texts{});

    // A budget picked, then cancelled.
    Script().KeyIn("budget", 317).Select("list", 1).Press(27);
    EXPECT_EQ(RunImport(lines), 0);
    EXPECT_EQ(ImportProtocol(), Texts{"import total: 0 records imported"});
    EXPECT_EQ(Plan(), Texts{});
    EXPECT_TRUE(Script().Empty());
}

// The table's first row, bookmark 1, is another budget's: a new row never goes to it, and a stored
// row takes the imported sum, not the one stored.
TEST_F(BudgetPlanImport, AStoredRowIsWrittenBackByItsOwnBookmarkAndANewRowIsInserted) {
    WriteBudget();
    Database().Execute(
        "DELETE FROM BdjParam; INSERT INTO BdjParam (bookmark, Bdj_Rcd, BdjP_DateB, BdjP_DateE, BdjCh_Rcd, BdjP_Sm) "
        "VALUES (1, 900, '2024-04-01', '2024-04-30', 1, 999000000)");
    ASSERT_EQ(Import(kAdd, {Line({"1000001", "2000001"}, {{"20240410", "100.00"}})}), 0);
    EXPECT_EQ(Import(kUpdate, {Line({"1000001", "2000001"}, {{"20240410", "5.00"}}),
                               Line({"1000003", "2000004"}, {{"20240510", "8.00"}})}),
              0);
    EXPECT_EQ(Plan(), (Texts{"2024-04-01|2024-04-30|5000000", "2024-05-01|2024-05-31|8000000"}));
    EXPECT_EQ(Rows("SELECT bookmark, Bdj_Rcd, BdjP_Sm FROM BdjParam WHERE Bdj_Rcd = 900", 3), Texts{"1|900|999000000"});
}

// Replace mode over a stored row: a write refused by the database, a failed commit and a record the
// file refuses each leave the plan as it was.
TEST_F(BudgetPlanImport, TheImportIsOneTransactionTakenOnceTheFileIsRead) {
    WriteBudget();
    ASSERT_EQ(Import(kAdd, {Line({"1000001", "2000001"}, {{"20240410", "100.00"}})}), 0);
    const Texts stored = Plan();
    const Texts good = {Line({"1000002", "2000001"}, {{"20240410", "5.00"}}),
                        Line({"1000003", "2000001"}, {{"20240410", "7.00"}})};

    Database().Execute(
        "CREATE TEMP TRIGGER refused BEFORE INSERT ON BdjParam WHEN NEW.BdjP_Sm = 7000000 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_EQ(Import(kReplace, good), 0);
    Database().Execute("DROP TRIGGER refused");
    EXPECT_EQ(BoxTexts(), Texts{"Ошибка | Изменения не сохранены."});
    EXPECT_EQ(ImportProtocol(), Texts{"import total: 0 records imported"});
    EXPECT_EQ(Plan(), stored);

    // Only the commit that carries plan rows fails: the dialog's lists commit as they are made.
    static bool planWritten = false;
    planWritten = false;
    sqlite3_update_hook(
        Database().Handle(),
        [](void*, int, const char*, const char* table, sqlite3_int64) {
            if (std::string(table) == "BdjParam") planWritten = true;
        },
        nullptr);
    sqlite3_commit_hook(
        Database().Handle(), [](void*) { return planWritten ? 1 : 0; }, nullptr);
    EXPECT_EQ(Import(kReplace, good), 0);
    sqlite3_commit_hook(Database().Handle(), nullptr, nullptr);
    sqlite3_update_hook(Database().Handle(), nullptr, nullptr);
    EXPECT_TRUE(planWritten);
    EXPECT_EQ(BoxTexts(), Texts{"Ошибка | Изменения не сохранены."});
    EXPECT_EQ(Plan(), stored);

    EXPECT_EQ(Import(kReplace, {good[0], Line({"1000003", "2000001"}, {{"20240410", "7.0x"}})}), 0);
    const std::string file = (Host().config().dataRoot / "PLAN.TXT").string();
    EXPECT_EQ(ImportProtocol(), (Texts{"Импорт остановлен. Файл: " + file + ", запись: 2, поле: SM1.",
                                       "import total: 0 records imported"}));
    EXPECT_EQ(Plan(), stored);
}

// A replace whose file gives no sum keeps the plan and says so: no record, blank lines, or only paths
// the budget lacks.
TEST_F(BudgetPlanImport, AReplaceWithoutASumToImportKeepsThePlan) {
    WriteBudget();
    ASSERT_EQ(Import(kAdd, {Line({"1000001", "2000001"}, {{"20240410", "100.00"}})}), 0);
    const Texts stored = Plan();
    const std::string total = "import total: 0 records imported";
    struct Case {
        const char* name;
        Texts lines;
        Texts protocol;
    };
    const Case cases[] = {
        {"an empty file", {}, {total}},
        {"blank lines", {"", ""}, {total}},
        {"only unknown paths",
         {Line({"1000009", "2000001"}, {{"20240410", "5.00"}})},
         {"Ошибочные аналитические реквизиты: cd1=1000009,cd2=2000001,cd3=,cd4=,cd5=,cd6=,cd7=,cd8=,cd9=,cd10= ",
          total}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Import(kReplace, c.lines), 0);
        EXPECT_EQ(BoxTexts(), Texts{"Внимание | В файле нет сумм для импорта. Плановые суммы бюджета не изменены."});
        EXPECT_EQ(ImportProtocol(), c.protocol);
        EXPECT_EQ(Plan(), stored);
    }
}

// The host is started by the test, after station 2's process is made.
class BudgetPlanImportStations : public BudgetPlanImport {
protected:
    void SetUp() override {}
    void StartStation1() { BudgetPlanImport::SetUp(); }
};

// Station 2 saves 120.00 into the stored April row while this station's import reads its file: the
// import's write waits for station 2's and adds to the sum station 2 saved.
TEST_F(BudgetPlanImportStations, AnAddAddsToThePlanAnotherStationSavedMeanwhile) {
    using namespace budget_stations;
    const host::HostConfig config = TestConfig();
    storage::testing::ChildProcess station2([config](const storage::testing::Channel& parent) {
        return WriteAsStation2(config, parent, "UPDATE BdjParam SET BdjP_Sm = 120000000 WHERE Bdj_Rcd = 700");
    });
    StartStation1();
    WriteBudget();
    const Texts path = {"1000001", "2000001"};
    ASSERT_EQ(Import(kAdd, {Line(path, {{"20240410", "100.00"}})}), 0);
    {
        GoWhenWaiting go(Database().Handle(), station2.channel(), Service().Catalogue().Config().busyTimeout);
        bool begun = false;
        Host().SetEcho([&](const host::Transcript::Entry& entry) {
            if (begun || !entry.text.starts_with("TEMBAROK.s_SysImp_RecordHook_(")) return;
            begun = true;
            station2.channel().Send(kSeeded);
            if (station2.channel().Receive() == kHolding) go.Holding();
        });
        EXPECT_EQ(Import(kAdd, {Line(path, {{"20240420", "5.00"}})}), 0);
        Host().SetEcho({});
        EXPECT_TRUE(go.Went()) << "station 2 held its write while the import waited for the write lock";
    }
    EXPECT_EQ(station2.Wait(), 0);
    EXPECT_EQ(Plan(), Texts{"2024-04-01|2024-04-30|125000000"});
}

// A record's code finds its item as the dictionaries compare codes: blanks around it and letter case
// aside.
TEST_F(BudgetPlanImport, ACodeFindsItsItemWhateverItsLetterCaseAndBlanks) {
    WriteBudget();
    Database().Execute("UPDATE SprFAnl SET SprF_Cd = 'Art-B' WHERE SprF_Rcd = 2000002");
    EXPECT_EQ(Import(kAdd, {Line({"1000001", "  aRT-b "}, {{"20240410", "5.00"}})}), 0);
    EXPECT_EQ(ImportProtocol(), Texts{"import total: 1 records imported"});
    EXPECT_EQ(Plan(), Texts{"2024-04-01|2024-04-30|5000000"});
}

// Eleven levels of one entry each, the entry of level 11 coded as that of level 10: the file has no
// code for level 11, so no record finds its path, however the codes above it match.
TEST_F(BudgetPlanImport, ARecordIsImportedOnlyWhenEveryLevelFindsItsItem) {
    std::vector<fixtures::FixtureLevel> levels;
    for (uint16_t kind = 1001; kind <= 1011; ++kind) levels.push_back({kind, 1, 0});
    WriteBudget(levels);
    Database().Execute("UPDATE SprFAnl SET SprF_Cd = '10000001' WHERE SprF_CdSpr = 1011 + 99000");
    Texts codes;
    for (int level = 1; level <= 10; ++level) codes.push_back(std::to_string(level * 1000000 + 1));
    EXPECT_EQ(Import(kAdd, {Line(codes, {{"20240410", "5.00"}})}), 0);
    EXPECT_EQ(ImportProtocol(), (Texts{"Ошибочные аналитические реквизиты: cd1=1000001,cd2=2000001,cd3=3000001,"
                                       "cd4=4000001,cd5=5000001,cd6=6000001,cd7=7000001,cd8=8000001,cd9=9000001,"
                                       "cd10=10000001 ",
                                       "import total: 0 records imported"}));
    EXPECT_EQ(Plan(), Texts{});
}

}  // namespace
}  // namespace velta::test
