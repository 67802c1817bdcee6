// The control-settings dialog over the settings row, and the window's repairs of financial
// commitments.
#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace test_ardelin_routines = decl::test_ardelin_routines;
using obligations::ObligationCargo;
using Texts = std::vector<std::string>;

// Runs the control-settings dialog with scripted input and calls the two repairs of financial
// commitments. Each dialog test queues its steps first and then calls RunDialog, which starts
// again from journal 5 and payment control 1 and returns the settings that the routine wrote out.
// The repairs need no dialog: they are called on seeded rows and judged by what they fill in and
// what they leave alone.
class ControlSettingsTest : public ArdelinTest {
protected:
    void Configure(host::HostConfig&) override {}
    void SetUp() override {
        ArdelinTest::SetUp();
        Start(1, "TestArdelinRoutines");
    }
    // The dialog over a row holding journal 5 and payment control 1.
    ObligationCargo RunDialog() {
        Host().transcript().Clear();
        // Starts zeroed, so a journal of 5 and a control of 1 seen after Escape were written by
        // the routine and are not leftovers.
        ObligationCargo stored{};
        Call<test_ardelin_routines::f_ControlSettings_>(int32_t{5}, uint8_t{1}, &stored);
        return stored;
    }
};

TEST_F(ControlSettingsTest, TurningThePaymentControlOffWarnsAndTurnsTheOtherWayOn) {
    // Turning the control by KEKV off does not leave the row without control: the setting goes
    // from 1 to 2, and the user is warned about documents already entered.
    Script().Type("control-by-kekv", "0").Press(kEventOk);
    EXPECT_EQ(RunDialog().distributionControl, 2);
    EXPECT_EQ(BoxTexts(), Texts{"Внимание! | Не рекомендуется изменять настройку контроля! \r\nЭто может привести к "
                                "изменению суммы оплаты по заведенным раннее документам"});
    Script().Type("control-by-cards", "0").Press(kEventOk);
    // This run began at 1 again, not at the 2 of the run before, and turning the control by cards
    // off ends at 1.
    EXPECT_EQ(RunDialog().distributionControl, 1);
}

TEST_F(ControlSettingsTest, AClearedJournalIsStoredOnOkAndNothingOnEscape) {
    struct Case {
        const char* name;
        int end;
        uint16_t journal;
        // Both cases type the same input and differ only in how the dialog ends. OK stores the
        // emptied journal as 0xFFFF and the control as 3; Escape gives back the 5 and 1 it started
        // with.
        uint8_t control;
    } const cases[] = {{"ok", kEventOk, 0xFFFF, 3}, {"escape", kEventEsc, 5, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Script().Type("control-by-kekv", "3").Type("journal", "").Press(32).Press(test.end);
        const ObligationCargo stored = RunDialog();
        EXPECT_EQ(stored.journal, test.journal);
        EXPECT_EQ(stored.distributionControl, test.control);
    }
}

TEST_F(ControlSettingsTest, TheNoteControlsFollowTheAutomaticDateAndItsKind) {
    struct Case {
        bool automatic;
        bool byDate;
        const char* byDays;
        const char* days;
        const char* date;
    } const cases[] = {
        {false, false, "disabled", "disabled", "disabled"},
        {false, true, "disabled", "disabled", "disabled"},
        {true, false, "enabled", "enabled", "disabled"},
        {true, true, "enabled", "disabled", "enabled"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.automatic) + std::to_string(test.byDate));
        // The kind of date can be chosen only while the automatic date is on, so it is switched on
        // first, whatever the case wants in the end.
        Script().Expect("note-by-days", "disabled").Check("auto-note-date", true);
        // The case's own state is set last. With automatic off, a kind chosen before must not keep
        // any of the four controls enabled.
        Script().Type("note-by-date", test.byDate ? "1" : "0").Check("auto-note-date", test.automatic);
        // The two choices of kind follow the automatic date alone, so they share one expected
        // state; the days and date fields also depend on which kind is chosen.
        Script().Expect("note-by-days", test.byDays).Expect("note-by-date", test.byDays);
        Script().Expect("note-days", test.days).Expect("note-date", test.date).Press(kEventEsc);
        RunDialog();
        // An empty script proves that the dialog got through each queued step, the expectations
        // included, and did not close early.
        EXPECT_TRUE(Script().Empty());
    }
}

// Commitment 1 has its counterparty and account, 2 no account row, 3 no counterparty row and 4 a
// code already; 1 and 2 have open note dates (none, the minimum), 3 has no lines, 4 a set date.
TEST_F(ControlSettingsTest, TheRepairsFillCounterpartiesAndOpenNoteDates) {
    Database().Execute(
        "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_CdOKPO, Ptn_RepNm) VALUES (1, 'K1', '12345678', 'Контрагент');"
        "INSERT INTO ptnschk (ptn_rcd, PtnSch_Rcd, PtnSch_Nsc) VALUES (1, 10, 'UA001');"
        "INSERT INTO RubFin (RubFin_Rcd, RubFin_PtnRcd, RubFin_ShtRcd, RubFin_PtnCd, RubFin_PtnNm, RubFin_Date) "
        "VALUES (1, 1, 10, '', '', '1876-12-31'), (2, 1, 11, '', '', '1877-11-04'), (3, 2, 10, '', 'как было', "
        "'1876-12-31'), (4, 1, 10, 'OLD', '', '2026-01-20');"
        "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_Date) VALUES "
        "(1, 1, '2026-02-01'), (2, 1, '2026-02-09'), (3, 2, '2026-02-05'), (4, 4, '2026-02-07')");
    // The first repair takes rows with an empty code whose counterparty exists. Row 2 is filled
    // except for its account, as 11 is not in ptnschk; row 3 keeps its old name, and row 4 keeps
    // its code and its empty name.
    Call<test_ardelin_routines::f_Repair_>(1);
    EXPECT_EQ(
        Rows("SELECT RubFin_Rcd, RubFin_PtnEg, RubFin_PtnCd, RubFin_PtnNm, RubFin_PtnAcc FROM RubFin ORDER BY 1", 5),
        (Texts{"1|12345678|K1|Контрагент|UA001", "2|12345678|K1|Контрагент|", "3|||как было|", "4||OLD||"}));
    // The second repair gives an open date the latest date among the lines: row 1 has 01.02 and
    // 09.02 and gets 09.02. Both 1876-12-31 and 1877-11-04 count as open. Row 3 has no lines to
    // take a date from, and row 4 keeps 20.01 although its line is of 07.02.
    Call<test_ardelin_routines::f_Repair_>(2);
    EXPECT_EQ(Rows("SELECT RubFin_Rcd, RubFin_Date FROM RubFin ORDER BY 1", 2),
              (Texts{"1|2026-02-09", "2|2026-02-05", "3|1876-12-31", "4|2026-01-20"}));
    // The transcript was not cleared between the two calls, so this covers both repairs: neither
    // says anything to the user.
    EXPECT_EQ(BoxTexts(), Texts{});
}

}  // namespace
}  // namespace velta::test
