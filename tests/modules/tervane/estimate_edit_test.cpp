// The estimate-detail window's edits: the refusals, the line created for a new key combination and
// locked, and the save of the marked rows in one transaction.
#include "core/linker.h"
#include "station2.h"
#include "tervane_fixture.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/procs/peldor.h"

namespace velta::test {
namespace {

using estimates::EstimateCell;
using storage::testing::Channel;
using storage::testing::ChildProcess;

constexpr int32_t kPostedLine = 12;
constexpr int32_t kHeldLine = 13;

// PELDOR's posting state as a double: line 12 is posted.
int PostedState(int16_t, int32_t, int, int, int32_t row) { return row == kPostedLine ? 1 : 0; }

// Estimate 1 of network code 63: lines 11 (KEKV 81), 12 (82, posted) and 13 (83); KEKV 80 has the
// children 81 to 83; organisation 17 has no group.
class EstimateEditTest : public TervaneTest {
protected:
    // Start has to come first, as it does in each caller, because Seed already uses the host, the
    // state and the database. KEKV 84 gets neither a parent nor a KshDet line, so an edit on it
    // has to create one.
    void Seed() {
        Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocSttEx_>(PostedState);
        State().values->docRcd = 1;
        State().values->myNetCd = 63;
        // The working rows of EstimateSaveTest carry this same configured station number in
        // KshTmpD_Station.
        State().values->station = static_cast<int32_t>(Host().config().station);
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshOrg (bookmark INTEGER PRIMARY KEY, KshOrg_Rcd INTEGER, KshOrg_GrpRcd "
            "INTEGER);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd) VALUES (17, 0);"
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdPar, payek_cd) VALUES (80, 0, '2210'), (81, 80, '2211'),"
            " (82, 80, '2212'), (83, 80, '2213'), (84, 0, '2240');"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Detail) VALUES (1, 0);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1) VALUES (11, 1, 63, 81, 7, 17, 0, 5), (12, 1, 63, 82, 7, 17, 0, 5),"
            " (13, 1, 63, 83, 7, 17, 0, 5)");
    }
    // Asks MALTORN's own lock test, looked up by name, about a row of State().rows. The tests read
    // a nonzero result as locked by this session's edit and zero as not locked. The cast relies on
    // the declared signature matching the routine found.
    int TestLock(int32_t line) {
        auto test = reinterpret_cast<decl::maltorn::s_TestLockRecordAbsPrm_::Signature*>(
            Host().linker().Find("MALTORN", "s_TestLockRecordAbsPrm_"));
        return test(State().rows, line, "estimate_edit_test.cpp", __LINE__);
    }
};

TEST_F(EstimateEditTest, RefusalsAndTheLockOfAnEditedLine) {
    ChildProcess station2([config = Config("TestTervaneRoutines")](const Channel& parent) {
        return HoldRowAsStation2(config, parent, kHeldLine);
    });
    Start();
    Seed();
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), kLocked);

    struct Case {
        const char* what;
        uint8_t language;
        EstimateCell cell;
        uint8_t allowed;
        std::vector<std::string> boxes;
    } const cases[] = {
        {"child KEKV",
         1,
         {17, 80, 7, 0, 0, 2, false},
         0,
         {"Внимание | КЕКВ имеет подчиненные записи. Данные должны вводиться по ним."}},
        {"child KEKV, Ukrainian",
         2,
         {17, 80, 7, 0, 0, 2, false},
         0,
         {"Увага | КЕКВ мае підлеглі записи, Дані повинні вводитися по ним"}},
        {"posted line",
         1,
         {17, 82, 7, 0, kPostedLine, 2, false},
         0,
         {"Внимание | Строка проведена в главную книгу.\r\nИзменение запрещено."}},
        {"changed sum",
         1,
         {17, 81, 7, 0, 11, 2, true},
         0,
         {"Внимание | Нельзя изменить эту сумму. Существует изменение по ней."}},
        {"locked by station 2",
         1,
         {17, 83, 7, 0, kHeldLine, 2, false},
         0,
         {"Внимание | Запись редактируется другим пользователем.\r\nВозможен только просмотр."}},
        {"free line, marked total column", 1, {17, 81, 7, 0, 11, 13, true}, 1, {}},
        {"the same line again", 1, {17, 81, 7, 0, 11, 3, false}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().systemInfo().language = c.language;
        // BoxTexts keeps growing over the loop, so the count taken here limits the comparison to
        // the boxes of this case. An allowed edit must show none.
        const size_t shown = BoxTexts().size();
        // The routine takes a pointer and can write the line number back, as the next test shows,
        // so the constant table is passed as a copy.
        EstimateCell cell = c.cell;
        EXPECT_EQ(Call<routines::f_BeginEstimateEdit_>(&cell), c.allowed);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
    }
    EXPECT_NE(TestLock(11), 0);
    EXPECT_EQ(TestLock(kPostedLine), 0);

    // The child keeps its row until this message, so it is sent only after the cases. Its exit
    // code of 0 is part of the test.
    station2.channel().Send(kRelease);
    EXPECT_EQ(station2.Wait(), 0);
}

TEST_F(EstimateEditTest, ANewKeyCombinationGetsItsLineAtTheFirstEdit) {
    Start();
    Seed();
    EstimateCell cell = {17, 84, 9, 0, 0, 0, false};
    ASSERT_EQ(Call<routines::f_BeginEstimateEdit_>(&cell), 1);
    // The highest seeded line is 13, so a greater number proves that a row was inserted and its
    // number written back into the cell.
    EXPECT_GT(cell.parRcd, 13);
    // Estimate 1 and network code 63 come from the state values set in Seed; 84, 9 and 17 come
    // from the cell.
    EXPECT_EQ(Rows("SELECT KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd FROM KshDet"
                   " WHERE KshDet_Rcd = " +
                       std::to_string(cell.parRcd),
                   5),
              std::vector<std::string>{"1|63|84|9|17"});
    EXPECT_NE(TestLock(static_cast<int32_t>(cell.parRcd)), 0);

    // A second edit of the same keys finds that line.
    EstimateCell again = {17, 84, 9, 0, 0, 1, false};
    // The line number is 0 again and only the column differs, so the line can be found by its keys
    // alone. An equal number shows that no second line was taken.
    ASSERT_EQ(Call<routines::f_BeginEstimateEdit_>(&again), 1);
    EXPECT_EQ(again.parRcd, cell.parRcd);
}

// Working rows: 1 on line 11 and 2 without a line are marked, 3 on line 13 is not.
class EstimateSaveTest : public EstimateEditTest {
protected:
    void SetUp() override {
        Start();
        Seed();
        const std::string station = std::to_string(Host().config().station);
        Database().Execute(
            "INSERT INTO KshTmpD (KshTmpD_Rcd, KshTmpD_Station, KshTmpD_ParRcd, KshTmpD_TypDoc, KshTmpD_DocRcd,"
            " KshTmpD_KEKVRcd, KshTmpD_KPKVRcd, KshTmpD_OrgRcd, KshTmpD_KDBRcd, KshTmpD_Sum1, KshTmpD_SumY,"
            " KshTmpD_SumI, KshTmpD_Mod2) VALUES"
            " (1, " +
            station +
            ", 11, 1, 1, 81, 7, 17, 0, 40, 40, 40, 1),"
            " (2, " +
            station +
            ", 0, 1, 1, 84, 7, 17, 0, 25, 25, 25, 1),"
            " (3, " +
            station + ", 13, 1, 1, 83, 7, 17, 0, 99, 99, 99, 0)");
        EstimateCell cell = {17, 81, 7, 0, 11, 0, false};
        EXPECT_EQ(Call<routines::f_BeginEstimateEdit_>(&cell), 1);
    }
    // The record number is left out because that of a created line is not fixed. Sorting by KEKV
    // gives a stable order, with a new line for 84 last.
    std::vector<std::string> Lines() {
        return Rows(
            "SELECT KshDet_KEKVRcd, KshDet_KRK, KshDet_Sum1, KshDet_SumY, KshDet_SumI FROM KshDet"
            " ORDER BY KshDet_KEKVRcd",
            5);
    }
    std::vector<std::string> Marks() { return Rows("SELECT KshTmpD_Rcd, KshTmpD_Mod2 FROM KshTmpD ORDER BY 1", 2); }
};

TEST_F(EstimateSaveTest, WritesOnlyMarkedRowsAndFreesTheLocks) {
    EXPECT_EQ(Call<routines::f_SaveEstimateRows_>(), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"81|63|40.00|40.00|40.00", "82|63|5.00|0.00|0.00",
                                                 "83|63|5.00|0.00|0.00", "84|63|25.00|25.00|25.00"}));
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1|0", "2|0", "3|0"}));
    EXPECT_EQ(TestLock(11), 0);
}

TEST_F(EstimateSaveTest, AFailedSaveWritesNothingAndKeepsTheMarksAndLocks) {
    // The trigger aborts any update of KshTmpD, so the save fails when it clears the marks. Line
    // changes written before that point must be rolled back. A TEMP trigger exists only on the
    // connection that created it, so the save has to run on this one.
    Database().Execute(
        "CREATE TEMP TRIGGER keep_marks BEFORE UPDATE ON KshTmpD BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const std::vector<std::string> before = Lines();
    EXPECT_EQ(Call<routines::f_SaveEstimateRows_>(), 0);
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1|1", "2|1", "3|0"}));
    EXPECT_NE(TestLock(11), 0);
}

}  // namespace
}  // namespace velta::test
