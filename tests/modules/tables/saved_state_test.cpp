// Saved table state: field saves in slots and the spill to the field cache, state saves with and
// without a kind, the scope guard, and the messages of misuse.
#include "tables_fixture.h"

namespace velta::test {
namespace {

// Saves and drops field values and table states through the module's exported routines, then looks
// at the return values, the record buffer and the message boxes. Field saves are judged by the
// value that comes back into the buffer, position saves by the record that the next read delivers.
// The tests share the fixture's table and record pointers, which Start() fills, so it has to run
// before any other call. File names and line numbers passed to the calls turn up again in the
// expected boxes, which ties a message to the call that caused it.
TEST_F(TablesTest, ThirtyThreeFieldSavesComeBackInReverseOrder) {
    Start();
    // Each save sees a different rcd, so the values restored later reveal the order: 33 comes back
    // first and 1 last.
    for (int32_t i = 1; i <= 33; ++i) {
        record_->rcd = i;
        ASSERT_EQ(Call<test_tables::s_StoreBaseFldPrm>(rubFin_, "caller.cpp", 10u), 1) << i;
    }
    std::vector<int32_t> restored;
    for (int i = 0; i < 33; ++i) {
        ASSERT_EQ(Call<test_tables::s_DropBaseFldPrm>(rubFin_, 1, "caller.cpp", 11u), 1) << i;
        restored.push_back(record_->rcd);
    }
    std::vector<int32_t> expected;
    for (int32_t i = 33; i >= 1; --i) expected.push_back(i);
    EXPECT_EQ(restored, expected);
    EXPECT_EQ(Call<test_tables::s_DropBaseFldPrm>(rubFin_, 1, "caller.cpp", 12u), 0);
    // Unloading comes before the boxes are compared, so a save left over from the balanced pairs
    // would show up as an extra box.
    Host().loader().Unload("TestTables");
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"s_RestBaseFld | Вызов без s_StoreBaseFld(RubFin)\nМодуль TestTables "
                                        "(TST)\nFile: caller.cpp, Line: 12"}));
}

TEST_F(TablesTest, InterleavedFieldSavesAreDroppedPerTableNewestFirst) {
    Start();
    TableDescr* kekv = Call<test_tables::f_Table_>("RubKEKV");
    // Opened here and closed before the unload, so that the exit check has no open table to
    // report.
    ASSERT_EQ(Call<test_tables::XOpen>(kekv, 2u), 1);
    int32_t* code = Call<test_tables::f_Kekv_>();
    for (int32_t i = 1; i <= 3; ++i) {
        record_->rcd = i;
        *code = 100 + i;
        Call<test_tables::s_StoreBaseFldPrm>(rubFin_, "a.cpp", 1u);
        Call<test_tables::s_StoreBaseFldPrm>(kekv, "a.cpp", 2u);
    }
    // The two drops on RubFin restore 3 and then 2, although saves of RubKEKV lie between them.
    Call<test_tables::s_DropBaseFldPrm>(rubFin_, 1, "a.cpp", 3u);
    Call<test_tables::s_DropBaseFldPrm>(rubFin_, 1, "a.cpp", 4u);
    EXPECT_EQ(record_->rcd, 2);
    Call<test_tables::s_DropBaseFldPrm>(kekv, 1, "a.cpp", 5u);
    EXPECT_EQ(*code, 103);
    // The 0 discards the save without copying it back: RubFin's last save holds 1, but rcd is
    // still 2 at the end.
    Call<test_tables::s_DropBaseFldPrm>(rubFin_, 0, "a.cpp", 6u);
    // Restores 102, and the next call 101, which uses up RubKEKV's saves.
    Call<test_tables::s_DropBaseFldPrm>(kekv, 1, "a.cpp", 7u);
    Call<test_tables::s_DropBaseFldPrm>(kekv, 1, "a.cpp", 8u);
    EXPECT_EQ(*code, 101);
    EXPECT_EQ(record_->rcd, 2);
    Call<test_tables::XClose>(kekv);
    Host().loader().Unload("TestTables");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TablesTest, ExtendedDropWithASmallerKindDiscardsWithoutRestoring) {
    Start();
    Seed();
    Call<test_tables::XSetIndex>(rubFin_, 1u, "c.cpp", 1u);
    // Reads the given number of records from the top. Under index 1 positionAt(2) ends on record
    // 2, so the next read would give 3.
    auto positionAt = [&](int reads) {
        Call<test_tables::XTop>(rubFin_);
        for (int i = 0; i < reads; ++i) Call<test_tables::XNext>(rubFin_);
    };
    positionAt(2);
    ASSERT_EQ(Call<test_tables::s_StoreBaseSttExPrm>(rubFin_, 2, "c.cpp", 20u), 1);
    positionAt(4);
    // The state was saved with kind 2 and is dropped with kind 0: the call still returns 1, but it
    // raises a box and leaves the scan after record 4, so the next read gives 5.
    EXPECT_EQ(Call<test_tables::s_DropBaseSttExPrm>(rubFin_, 0, 1, "c.cpp", 21u), 1);
    Call<test_tables::XNext>(rubFin_);
    EXPECT_EQ(record_->rcd, 5);  // not restored

    positionAt(2);
    Call<test_tables::s_StoreBaseSttExPrm>(rubFin_, 2, "c.cpp", 22u);
    positionAt(4);
    EXPECT_EQ(Call<test_tables::s_DropBaseSttExPrm>(rubFin_, 2, 1, "c.cpp", 23u), 1);
    Call<test_tables::XNext>(rubFin_);
    EXPECT_EQ(record_->rcd, 3);  // restored after record 2
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "s_RestBaseSttEx | Для таблицы RubFin\nвызов со MERO_TYPE_STORESTAUS 0\nсохранение было выполнено со "
                  "MERO_TYPE_STORESTAUS 2\nНевозможно выполнить восстановление состоянияМодуль TestTables (TST)\nFile: "
                  "c.cpp, Line: 21"}));
}

TEST_F(TablesTest, ScopeStateRestoresThePositionWhenTheProcedureThrows) {
    Start();
    Seed();
    Call<test_tables::XSetIndex>(rubFin_, 1u, "c.cpp", 1u);
    Call<test_tables::XTop>(rubFin_);
    Call<test_tables::XNext>(rubFin_);
    // The scan stands after record 1 before the call. Reading record 2 afterwards shows that the
    // exception did not keep the position from being put back.
    EXPECT_ANY_THROW(Call<test_tables::f_ThrowInScope_>(rubFin_));
    Call<test_tables::XNext>(rubFin_);
    EXPECT_EQ(record_->rcd, 2);
    Host().loader().Unload("TestTables");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TablesTest, PlainStateStoreOnATableWithAFileWarnsOnlyInDeveloperMode) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        Start(developer);
        ASSERT_EQ(Call<test_tables::s_StoreBaseSttPrm>(rubFin_, "d.cpp", 30u), 1);
        ASSERT_EQ(Call<test_tables::s_DropBaseSttPrm>(rubFin_, 0, "d.cpp", 31u), 1);
        // The drop above used up the only save, so this one finds nothing, returns 0 and raises a
        // box in both modes.
        EXPECT_EQ(Call<test_tables::s_DropBaseSttPrm>(rubFin_, 1, "d.cpp", 32u), 0);
        std::vector<std::string> expected;
        if (developer)
            expected.push_back(
                "Внимание | вредоносный код  Tabl RubFin  \nМодуль TestTables (TST)\nFile: d.cpp, Line: 30");
        expected.push_back(
            "s_RestBaseStt | Вызов без s_StoreBaseStt(RubFin)\nМодуль TestTables (TST)\nFile: d.cpp, Line: 32");
        EXPECT_EQ(BoxTexts(), expected);
        // Ends this pass's host by hand so that the next pass can start its own. The framework
        // calls TearDown once more after the test body, so it has to bear a second call.
        TearDown();
    }
}

TEST_F(TablesTest, APositionTheServiceCannotSaveIsReportedAndNotKept) {
    Start(false);
    // The table is looked up but not opened, so both kinds of state save return 0 and raise an
    // error box.
    TableDescr* closed = Call<test_tables::f_Table_>("RubKEKV");
    EXPECT_EQ(Call<test_tables::s_StoreBaseSttPrm>(closed, "e.cpp", 40u), 0);
    EXPECT_EQ(Call<test_tables::s_StoreBaseSttExPrm>(closed, 2, "e.cpp", 41u), 0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "Error | Не удалось сохранить состояние БД RubKEKV\nМодуль TestTables (TST)\nFile: e.cpp, Line: 40",
                  "Error | Не удалось сохранить состояние БД RubKEKV\nМодуль TestTables (TST)\nFile: e.cpp, Line: 41",
              }));
    // Removes the two error boxes, so that the last check sees only what the unload itself adds.
    Host().transcript().Clear();
    Host().loader().Unload("TestTables");
    EXPECT_TRUE(Boxes().empty());  // nothing was left behind to report
}

}  // namespace
}  // namespace velta::test
