// Temporary index switches and the exit checks that name what a module left open.
#include "tables_fixture.h"

namespace velta::test {
namespace {

// Stacks temporary index switches and undoes them, then leaves switches, saves and an open table
// behind to see what the module's unload reports. XCurIndex shows the index in force after a step,
// and the box texts show the complaints. Start() has to come first, because it loads the module
// and fills rubFin_. The exit checks run during the unload, so whatever they should find must be
// left open before it.
TEST_F(TablesTest, NestedSwitchesAreUndoneNewestFirst) {
    Start();
    Call<test_tables::XSetIndex>(rubFin_, 1u, "e.cpp", 1u);
    EXPECT_EQ(Call<test_tables::s_TmpSetIndexPrm>(rubFin_, 2u, "e.cpp", 2u), 1);
    EXPECT_EQ(Call<test_tables::s_TmpSetIndexPrm>(rubFin_, 3u, "e.cpp", 3u), 1);
    EXPECT_EQ(Call<test_tables::XCurIndex>(rubFin_), 3u);
    EXPECT_EQ(Call<test_tables::s_PrevSetIndexPrm>(rubFin_, "e.cpp", 4u), 1);
    EXPECT_EQ(Call<test_tables::XCurIndex>(rubFin_), 2u);
    EXPECT_EQ(Call<test_tables::s_PrevSetIndexPrm>(rubFin_, "e.cpp", 5u), 1);
    EXPECT_EQ(Call<test_tables::XCurIndex>(rubFin_), 1u);
    // Both switches are undone by now, so no saved index is left: the call returns 0, and its box
    // repeats the path with its directory.
    EXPECT_EQ(Call<test_tables::s_PrevSetIndexPrm>(rubFin_, "dir\\e.cpp", 6u), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error | s_PrevSetIndex\nНе найден сохраненный индекс\nВызвана в "
                                                    "модуле TestTables (TST), dir\\e.cpp 6"}));
}

TEST_F(TablesTest, ASwitchFromNoIndexIsUndoneToNoIndex) {
    Start();
    // No index has been set yet, so the value to come back to is 0. It has to be kept like any
    // other index and not be taken for a missing save.
    Call<test_tables::s_TmpSetIndexPrm>(rubFin_, 2u, "e.cpp", 1u);
    Call<test_tables::s_PrevSetIndexPrm>(rubFin_, "e.cpp", 2u);
    EXPECT_EQ(Call<test_tables::XCurIndex>(rubFin_), 0u);
}

// Everything a procedure can leave behind, reported in the order of the checks.
TEST_F(TablesTest, ShutDownReportsEveryPairLeftOpen) {
    Start();
    TableDescr* kekv = Call<test_tables::f_Table_>("RubKEKV");
    Call<test_tables::XOpen>(kekv, 2u);
    // The full path is passed here, but the report names only first.cpp. This switch is also
    // listed after the later one on RubKEKV, since the report goes from newest to oldest.
    Call<test_tables::s_TmpSetIndexPrm>(rubFin_, 2u, "C:\\src\\first.cpp", 10u);
    Call<test_tables::s_TmpSetIndexPrm>(kekv, 1u, "second.cpp", 20u);
    Call<test_tables::s_StoreBaseSttPrm>(kekv, "third.cpp", 30u);
    Call<test_tables::s_StoreBaseSttExPrm>(rubFin_, 0, "fourth.cpp", 40u);
    Call<test_tables::s_StoreBaseFldPrm>(rubFin_, "fifth.cpp", 50u);
    // Drops any box raised by the calls above, so that the comparison sees only those of the exit
    // checks.
    Host().transcript().Clear();
    Host().loader().Unload("TestTables");
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): the first box text has three lines
                  "Выход из модуля | TestTables\nНарушен баланс s_TmpSetIndex/s_PrevSetIndex:\n"
                  "Таблица:                          RubKEKV, Файл:       second.cpp, Строка 20\n"
                  "Таблица:                           RubFin, Файл:        first.cpp, Строка 10\n",
                  "Выход из модуля | TestTables\nНе закрыта база RubKEKV",
                  "Error | Не восстановлены поля БД RubFin\nв модуле TestTables\nСохранение выполнено в модуле "
                  "fifth.cpp, строка 50",
                  "s_CheckBaseStt | Не восстановлено состояние БД RubKEKV",
                  "s_CheckBaseStt | Не восстановлено состояние БД RubFin",
              }));
}

TEST_F(TablesTest, OpenTablesAreReportedOnlyInDeveloperMode) {
    Start(false);
    // Never closed, which in the test above, run in developer mode, gives a box about RubKEKV.
    Call<test_tables::XOpen>(Call<test_tables::f_Table_>("RubKEKV"), 2u);
    Host().loader().Unload("TestTables");
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace velta::test
