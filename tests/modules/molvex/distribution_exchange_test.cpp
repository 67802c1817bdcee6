// The DBF exchange of distributions: an account's folder under the chosen one, made on disk and
// never outside it, and the kind of header an imported record gives.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "routines_exports.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

// Gives its tests a real directory, since the code under test creates folders on disk.
class DistributionExchangeTest : public RoutinesTest {
protected:
    void SetUp() override {
        RoutinesTest::SetUp();
        // The process number in the name keeps test processes running at the same time out of each
        // other's folders.
        chosen_ = std::filesystem::temp_directory_path() / ("velta_vdd_" + std::to_string(::getpid()));
        std::filesystem::create_directories(chosen_);
    }
    // Removes the directory with whatever the routines made in it, so the next test in this
    // process starts with an empty one under the same name.
    void TearDown() override { std::filesystem::remove_all(chosen_); }
    std::filesystem::path chosen_;
};

// The account becomes the last component of the path. Names that would add a level or climb out of
// the chosen folder are refused with an error box, while an empty account is accepted and gives
// the chosen folder itself.
TEST_F(DistributionExchangeTest, AnAccountFolderIsOnePathComponentUnderTheChosenFolder) {
    const std::string chosen = chosen_.string();
    struct Case {
        const char* what;
        std::string chosen;
        const char* account;
        bool made;
        std::string folder;
        std::vector<std::string> boxes;
    };
    // Order matters for the first two cases: the second finds the folder the first one made and
    // must succeed without a message. In the last case the chosen folder itself is missing, and
    // the refusal shows that just the account's own level is created.
    const std::vector<Case> cases = {
        {"a new folder", chosen, "35413001011111", true, chosen + "/35413001011111", {}},
        {"an existing folder", chosen, "35413001011111", true, chosen + "/35413001011111", {}},
        {"a root gets no second separator", chosen + "/", "35413001022222", true, chosen + "/35413001022222", {}},
        {"no account: the chosen folder", chosen, "", true, chosen, {}},
        {"a separator", chosen, "12/34", false, "", {"Ошибка | Не удалось создать каталог"}},
        {"a backslash", chosen, "12\\34", false, "", {"Ошибка | Не удалось создать каталог"}},
        {"a way up", chosen, "..", false, "", {"Ошибка | Не удалось создать каталог"}},
        {"a parent that is missing", chosen + "/none/", "1", false, "", {"Ошибка | Не удалось создать каталог"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t shown = BoxTexts().size();
        // The routine writes the path into the caller's buffer and is told its size. A new zeroed
        // buffer in each pass keeps an earlier path from passing for the current one.
        char folder[1024] = {};
        EXPECT_EQ(Call<routines::f_DistrAccountFolder_>(c.chosen.c_str(), c.account, folder, uint32_t{sizeof folder}),
                  c.made);
        // The buffer and the disk are checked after a success; after a refusal the result and the
        // message box are what counts.
        if (c.made) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_TRUE(std::filesystem::is_directory(c.folder));
        }
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(shown), boxes.end()), c.boxes);
    }
    EXPECT_FALSE(std::filesystem::exists(chosen_.parent_path() / "34")) << "nothing was written outside";
}

// The three parts are derived separately. Fund code 0 gives fond 0, while 2 and 6 give 1. A kpk of
// 0 gives bjt 2 and any of the others here gives 1. The type comes from the two sums.
TEST_F(DistributionExchangeTest, AnImportedRecordGivesItsHeadersFundBudgetAndType) {
    // For the type, s1 is looked at before s2: 5 and 0 give 1, 0 and 7 give 2, and 5 with 7 gives
    // 1 again. With both at zero the type is 0.
    struct Case {
        int32_t fundCode, kpk;
        int64_t s1, s2;
        int8_t fond, bjt, type;
    } const cases[] = {
        {2, 0, 0, 0, 1, 2, 0},
        {0, 1011010, 5, 0, 0, 1, 1},
        {6, 1011010, 0, 7, 1, 1, 2},  // the export's special fund of a fund manager's account of fund 7
        {2, 1011010, 5, 7, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const network::VddHeaderKind kind = Call<routines::f_DistrImportKind_>(c.fundCode, c.kpk, c.s1, c.s2);
        EXPECT_EQ(kind.fond, c.fond) << c.fundCode;
        EXPECT_EQ(kind.bjt, c.bjt) << c.kpk;
        EXPECT_EQ(kind.type, c.type) << c.s1 << " " << c.s2;
    }
}

// Sums are whole numbers of millionths, so 30500000 is stored as 30.50. The argument s1 serves
// just to choose type 1 or 0. Fond 0 and bjt 1 are fixed so that the records fit the two Tervane
// rows of the import tests.
network::VddImportRecord Imported(int32_t number, uint16_t date, int64_t s1, int32_t org, int64_t sum) {
    network::VddImportRecord record{};
    record.number = number;
    record.date = date;
    record.kind = {0, 1, static_cast<int8_t>(s1 != 0 ? 1 : 0)};
    record.org = org;
    record.kekv = 40;
    record.kpkv = 5;
    record.sum = sum;
    return record;
}

// Header 1 ("12" of 10.03.2026, own net code 63) with its row 11; the file holds "12" of 20.03.2026
// with a row of organisation 7 and one whose organisation was not found, "13" of the same day, and
// "12" of 2025.
class DistributionImportTest : public DistributionExchangeTest {
protected:
    // The Tervane rows differ by year alone. An imported header takes the one of its own year as
    // Distr_KshRcd: 4 for the 2026 headers, 5 for the one of 2025. Header 1 is seeded without it
    // and therefore shows 0.
    void SetUp() override {
        DistributionExchangeTest::SetUp();
        Execute(
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_KRK, Distr_Sum) VALUES"
            " (1, '12', '2026-03-10', 63, 100);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_Sum) VALUES (11, 1, 100);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
            " Tervane_GlPlan, Tervane_OrPlan) VALUES (4, 2026, 0, 0, 0, 1, 1, 0), (5, 2025, 0, 0, 0, 1, 1, 0)");
    }
    // The first three records share number and date and become one header. The second of them has
    // organisation 0 and is dropped, so the header's sum is 30.50 + 12.00 = 42.50. The count
    // passed must match the array, and 63 is the net code header 1 is stored under.
    bool Import() {
        const uint16_t march20 = values::MakeDate(20, 3, 2026);
        const network::VddImportRecord records[] = {
            Imported(12, march20, 1, 7, 30500000),
            Imported(12, march20, 1, 0, 5000000),
            Imported(12, march20, 1, 7, 12000000),
            Imported(13, march20, 0, 7, 9000000),
            Imported(12, values::MakeDate(5, 5, 2025), 0, 7, 1000000),
        };
        return Call<routines::f_DistrImportRecords_>(records, uint32_t{5}, int32_t{63});
    }
    // Number, date, type, net code, estimate, sum, and the sums of its rows.
    std::vector<std::string> Headers() {
        return Rows(
            "SELECT Distr_Num, Distr_Dt, Distr_Type, Distr_KRK, Distr_KshRcd, printf('%.2f', Distr_Sum), (SELECT"
            " group_concat(printf('%.2f', DstrDet_Sum), ' ') FROM KshDstrDet WHERE DstrDet_DstrRcd = Distr_Rcd)"
            " FROM KshDistr ORDER BY Distr_Rcd",
            7);
    }
};

// A number counts as taken within its year, not on its day: the stored "12" is of 10 March and the
// imported one of 20 March, and the question still comes. The "12" of 2025 raises no question of
// its own.
TEST_F(DistributionImportTest, AnExistingNumberIsReplacedOnlyAfterAYes) {
    const std::string question = "Вопрос: | Распределение № 12 уже существует.\r\nЗаменить существующие данные?";
    // The answer has to be queued before the import, which asks its question during the call.
    Host().boxes().PushAnswer(decl::maltorn::kAnswerNo);
    EXPECT_FALSE(Import());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{question, "Отмена | Импорт отменён пользователем."}));
    // After a No nothing from the file is kept, not even number 13, which was in nobody's way.
    EXPECT_EQ(Headers(), std::vector<std::string>{"12|2026-03-10|0|63|0|100.00|100.00"});

    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_TRUE(Import());
    EXPECT_EQ(Headers(), (std::vector<std::string>{"12|2026-03-20|1|63|4|42.50|30.50 12.00",
                                                   "13|2026-03-20|0|63|4|9.00|9.00", "12|2025-05-05|0|63|5|1.00|1.00"}))
        << "the row without its organisation is left out; 2025 is another year";
    // The count covers both imports: question and cancellation from the first, one question from
    // the second. A successful import shows no message.
    EXPECT_EQ(BoxTexts().size(), 3u) << "the question only";
}

// A write that fails takes back all the import did, the replaced distribution's delete included, and
// is told.
TEST_F(DistributionImportTest, AFailedWriteLeavesTheDistributionsAsTheyWere) {
    // The trigger refuses the row with the sum 12, the third record. A row of the same header
    // comes before it in the file, so the failure falls in the middle of a distribution and not at
    // its start.
    Execute(
        "CREATE TEMP TRIGGER refused BEFORE INSERT ON KshDstrDet WHEN NEW.DstrDet_Sum = 12"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    EXPECT_FALSE(Import());
    // The trigger is dropped before the results are read, so it can't affect anything after the
    // failed import.
    Execute("DROP TRIGGER refused");
    EXPECT_EQ(BoxTexts().back(), "Ошибка | Изменения не сохранены.");
    // The old header is back with its date, sum and row, and number 13 from the same file is
    // absent too.
    EXPECT_EQ(Headers(), std::vector<std::string>{"12|2026-03-10|0|63|0|100.00|100.00"});
}

}  // namespace
}  // namespace velta::test
