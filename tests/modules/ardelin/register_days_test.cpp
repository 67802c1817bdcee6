// The registers page's register days: numbering, renumbering, the dialog's checks, deleting an
// empty one and the rights a grid key needs.
#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "child_process.h"
#include "core/linker.h"
#include "maltorn/boxes.h"
#include "routines_exports.h"
#include "velta/abi/procs/maltorn_tables.h"

namespace velta::test {
namespace {

namespace test_ardelin_routines = decl::test_ardelin_routines;
using storage::testing::Channel;
using storage::testing::ChildProcess;

// Drives the register-day commands of one accounting object through the test module's procedures
// and checks the RubD2 rows, the boxes and the numbers that result. Dialog steps and box answers
// have to be queued before Command runs, because the command uses them up while it works; BoxTexts
// and Registers are read afterwards. The tests start from the six registers that StartAndSeed
// inserts. The last test adds a second process, and these signals keep the two in order: seeded,
// then locked, then done.
enum Signal : int64_t { kSeeded = 1, kLocked = 2, kDone = 3 };

constexpr int32_t kAllRights = 7;  // insert 1, edit 2, delete 4
constexpr int kAdd = 338, kGridAdd = 60468, kDelete = 322, kGridDelete = 60467, kEdit = 318, kRenumber = 14;

class RegisterDaysTest : public ArdelinTest {
protected:
    void Configure(host::HostConfig&) override {}
    void SetUp() override {
        ArdelinTest::SetUp();
        StartAndSeed();
    }
    // Kept apart from SetUp because the two-station test tears the host down and calls it again.
    // Object 3's numbers have gaps (2, 4, 8, 9) and two of its registers share a day, which gives
    // renumbering gaps to close and a tie to order. Register 6, number 20, lies in site 1 and
    // would spoil the numbering across objects if sites were mixed.
    void StartAndSeed() {
        Start(1, "TestArdelinRoutines");
        Database().Execute(
            "INSERT INTO SOu (Ou_Rcd, Ou_CdSte) VALUES (3, 2), (4, 2), (5, 1), (7, 0);"
            "INSERT INTO RubD2 (RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr) VALUES "
            "(1, 3, 2026, '2026-01-12', 2), (2, 3, 2026, '2026-01-12', 4), (3, 3, 2026, '2026-01-20', 8), "
            "(4, 3, 2026, '2026-02-03', 9), (5, 4, 2026, '2026-01-15', 11), (6, 5, 2026, '2026-01-15', 20)");
    }
    // Works on object 3 and year 2026. The result is 1 even for a refused command, so a test has
    // to look at the boxes and rows to learn what happened.
    int Command(int event, int32_t current, int32_t rights = kAllRights, uint8_t cross = 0) {
        Host().transcript().Clear();
        return Call<test_ardelin_routines::f_RegisterDay_>(event, int16_t{3}, uint16_t{2026}, current, rights, cross);
    }
    // Sorted by record number: while registers 1 to 4 exist, index 1 is register 2 and index 2 is
    // register 3.
    std::vector<std::string> Registers() {
        return Rows("SELECT RubD_Rcd, RubD_Date, RubD_Nmr FROM RubD2 WHERE RubD_OuRcd = 3 ORDER BY 1", 3);
    }
    using Texts = std::vector<std::string>;
};

TEST_F(RegisterDaysTest, ANewRegisterTakesTheNextNumberOfItsObjectOrOfItsSite) {
    struct Case {
        const char* name;
        int16_t orgUnit;
        uint8_t cross;
        uint32_t multiSite;
        int32_t number;
    } const cases[] = {
        {"first of the object", 6, 0, 0, 1},
        {"within the object", 3, 0, 0, 10},
        {"across site 2's objects", 3, 1, 1, 12},
        {"across site 0's objects without multi-site mode", 3, 1, 0, 1},
    };
    // The expected number is the highest in scope plus one: object 3 ends at 9 and gets 10;
    // objects 3 and 4 of site 2 end at 11 and get 12. With multiSite 0 the site set below does not
    // count: site 0 has only object 7, which has no register, so numbering starts at 1.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Host().systemInfo().multiSite = test.multiSite;
        Host().systemInfo().site = 2;
        EXPECT_EQ(Call<test_ardelin_routines::f_NextRegisterNumber_>(test.orgUnit, int16_t{2026}, test.cross),
                  test.number);
    }
}

TEST_F(RegisterDaysTest, RenumberingNumbersTheFollowingRegistersOnInTheirOrder) {
    // Register 2 keeps its 4 and the later ones count on from it: 8 becomes 5 and 9 becomes 6.
    EXPECT_EQ(Command(kRenumber, 2), 1);
    EXPECT_EQ(Registers(), (Texts{"1|2026-01-12|2", "2|2026-01-12|4", "3|2026-01-20|5", "4|2026-02-03|6"}));
    // No register follows the fourth, so the rows stay as they were.
    EXPECT_EQ(Command(kRenumber, 4), 1);
    EXPECT_EQ(Registers(), (Texts{"1|2026-01-12|2", "2|2026-01-12|4", "3|2026-01-20|5", "4|2026-02-03|6"}));
    // Same-day registers keep their order when their numbers cross: 12.01 №2 renumbers 12.01 №4 to 3.
    EXPECT_EQ(Command(kRenumber, 1), 1);
    EXPECT_EQ(Registers(), (Texts{"1|2026-01-12|2", "2|2026-01-12|3", "3|2026-01-20|4", "4|2026-02-03|5"}));
}

TEST_F(RegisterDaysTest, TheDialogRefusesAnotherRegistersKeyAndADateOutsideTheYear) {
    const std::string duplicate = "Внимание! | В реестре уже существует такая запись";
    const std::string outside = "Сообщение | Дата реестра должна принадлежать рабочему году 2026";
    // Editing 12.01 №4 (its date only: the number is the adding's): unchanged it passes; the key of
    // another register or a date of another year is refused and the dialog stays open.
    Database().Execute(
        "INSERT INTO RubD2 (RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr) VALUES "
        "(7, 3, 2026, '2026-01-25', 4)");
    Script().Expect("number", "disabled").Press(kEventOk);
    EXPECT_EQ(Command(kEdit, 2), 1);
    EXPECT_EQ(BoxTexts(), Texts{});
    // Register 7 already holds 25.01 with number 4, which is also register 2's number. The refusal
    // leaves the dialog open, so Cancel has to end it.
    Script().Type("date", "25.01.2026").Press(kEventOk).Press(kEventCancel);
    EXPECT_EQ(Command(kEdit, 2), 1);
    EXPECT_EQ(BoxTexts(), Texts{duplicate});
    // Both attempts happen in one run of the dialog: the first OK is refused for its year, the
    // second is accepted, hence a single box.
    Script().Type("date", "30.12.2025").Press(kEventOk).Type("date", "13.01.2026").Press(kEventOk);
    EXPECT_EQ(Command(kEdit, 2), 1);
    EXPECT_EQ(BoxTexts(), Texts{outside});
    EXPECT_EQ(Registers()[1], "2|2026-01-13|4");

    // Adding on the server date (14.08.2026) with the next number, which 12.01 №2 already has.
    Script().Expect("date", "enabled").Expect("number", "enabled").Type("number", "2").Type("date", "12.01.2026");
    // Only date and number together must differ within an object's year, so number 10 is accepted
    // on the day that number 2 was refused.
    Script().Press(kEventOk).Type("number", "10").Press(kEventOk);
    EXPECT_EQ(Command(kGridAdd, 0), 1);
    EXPECT_EQ(BoxTexts(), Texts{duplicate});
    // Leaving out records 1 to 7 finds the added row without assuming which record number it was
    // given.
    EXPECT_EQ(Rows("SELECT RubD_Date, RubD_Nmr, RubD_Year FROM RubD2 WHERE RubD_Rcd NOT BETWEEN 1 AND 7", 3),
              Texts{"2026-01-12|10|2026"});
}

TEST_F(RegisterDaysTest, AGridKeyNeedsTheRightItsMenuCommandNeeds) {
    struct Case {
        int event;
        int32_t rights;
        size_t registers;
    } const cases[] = {
        {kGridAdd, kAllRights & ~1, 4},    {kAdd, kAllRights & ~1, 4},    {kGridAdd, 1, 5},
        {kGridDelete, kAllRights & ~4, 5}, {kDelete, kAllRights & ~4, 5}, {kGridDelete, 4, 4},
    };
    // The cases share one database, so the counts build on each other: two refused adds leave 4,
    // the allowed add makes 5, two refused deletes leave 5 and the allowed delete returns to 4.
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.event) + " rights " + std::to_string(test.rights));
        // The user would confirm: only the right stands in the way.
        const bool adding = test.event == kGridAdd || test.event == kAdd;
        if (adding) Script().Press(kEventOk);
        // A delete refused for its rights can leave its answer unused. Pushing only onto an empty
        // queue keeps at most one answer waiting for the next case.
        if (!adding && Host().boxes().QueuedAnswers() == 0) Host().boxes().PushAnswer(kEventOk);
        Command(test.event, 4, test.rights);
        EXPECT_EQ(Registers().size(), test.registers);
        Script().Clear();
    }
}

TEST_F(RegisterDaysTest, ARegisterHoldingACommitmentStays) {
    Database().Execute("INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd) VALUES (100, 3)");
    // No answer is queued here, since the refusal comes before the question whether to delete.
    EXPECT_EQ(Command(kDelete, 3), 1);
    EXPECT_EQ(BoxTexts(), Texts{"Сообщение | В реестре есть юридические обязательства. Удаление невозможно"});
    Host().boxes().PushAnswer(kEventOk);
    EXPECT_EQ(Command(kDelete, 4), 1);
    EXPECT_EQ(BoxTexts(), Texts{"Сообщение | Удалить запись?"});
    EXPECT_EQ(Registers(), (Texts{"1|2026-01-12|2", "2|2026-01-12|4", "3|2026-01-20|8"}));
}

// A write the store refuses ends in a box, not only in the host's transcript, and changes nothing.
TEST_F(RegisterDaysTest, AWriteTheStoreRefusesTellsTheUser) {
    const Texts unchanged = Registers();
    struct Case {
        const char* refused;
        int event;
        int32_t current;
    } const cases[] = {{"INSERT", kAdd, 0}, {"UPDATE", kEdit, 2}, {"UPDATE", kRenumber, 1}, {"DELETE", kDelete, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + " " + std::to_string(c.event));
        // The trigger aborts just the one kind of statement the case is about, so reading the rows
        // back still works.
        Database().Execute(std::string("CREATE TEMP TRIGGER refuse BEFORE ") + c.refused +
                           " ON RubD2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
        if (c.event == kAdd || c.event == kEdit) Script().Type("date", "21.01.2026").Press(kEventOk);
        if (c.event == kDelete) Host().boxes().PushAnswer(kEventOk);
        EXPECT_EQ(Command(c.event, c.current), 1);  // the command starts a fresh transcript
        const Texts boxes = BoxTexts();
        ASSERT_FALSE(boxes.empty());
        // Deleting asks its question first, so the error is looked for in the last box and not in
        // the only one.
        EXPECT_EQ(boxes.back(), "Ошибка | Изменения не сохранены.");
        EXPECT_EQ(Registers(), unchanged);
        // The next case creates a trigger of the same name, which would fail if this one were
        // still there.
        Database().Execute("DROP TRIGGER refuse");
    }
}

// Station 2 holds register 3's record lock until the parent is done.
int LockAsStation2(host::HostConfig config, const Channel& parent) {
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    TableDescr* days = &obligations::g_rubDTable;
    // The exit codes tell the parent's Wait what failed: 1 the table did not open, 2 the lock was
    // not granted.
    if (host.platform().baseService().Open(days, 2) != 1) return 1;
    auto lock = reinterpret_cast<decl::maltorn::s_LockRecordAbsPrm_::Signature*>(
        host.linker().Find("MALTORN", "s_LockRecordAbsPrm_"));
    if (lock(days, 3, "station2", 0) == 0) return 2;
    parent.Send(kLocked);
    // Waiting here keeps the table open and the lock held while the parent tries its commands.
    parent.Receive();
    host.platform().baseService().Close(days);
    return 0;
}

TEST_F(RegisterDaysTest, ARegisterAnotherStationHoldsIsNeitherEditedNorDeleted) {
    // Ends the host that SetUp started before the child process is made; StartAndSeed below starts
    // a new one, which the framework's own TearDown then ends.
    TearDown();
    ChildProcess station2([config = TestConfig()](const Channel& parent) { return LockAsStation2(config, parent); });
    StartAndSeed();
    station2.channel().Send(kSeeded);
    // Without this wait the edit could run before station 2 has the lock and would succeed.
    ASSERT_EQ(station2.channel().Receive(), kLocked);
    Script().Type("date", "21.01.2026").Press(kEventOk);
    EXPECT_EQ(Command(kEdit, 3), 1);
    // Removes dialog steps the refused edit may not have used, so that they cannot reach the
    // delete.
    Script().Clear();
    Host().boxes().PushAnswer(kEventOk);
    EXPECT_EQ(Command(kDelete, 3), 1);
    EXPECT_EQ(Registers()[2], "3|2026-01-20|8");
    station2.channel().Send(kDone);
    EXPECT_EQ(station2.Wait(), 0);
}

}  // namespace
}  // namespace velta::test
