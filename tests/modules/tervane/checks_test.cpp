// The consistency checks of estimate sums: command 16 rebuilds the row totals of the main monthly
// estimates, takes over the annual sums and lists the rows that differ; command 11 lists, month by
// month, where the upper level's sums differ from the site's own.
#include <string>
#include <utility>
#include <vector>

#include "import_fixture.h"

namespace velta::test {
namespace {

class ChecksTest : public ImportTest {
protected:
    const char* Module() const override { return "TestTervaneRoutines"; }
    void SetUp() override {
        // The base set-up has to come first: the UPDATEs below change rows that it is expected to
        // have inserted, and an UPDATE that finds no row fails silently.
        ImportTest::SetUp();
        // The year matches Tervane_Year of both estimates, and 120 is the KshDet_KRK of the rows
        // that count as the site's own.
        State().values->year = 2026;
        State().values->myNetCd = 120;
        // Estimate 100 is the annual one and 200 the monthly one. Tuvelo_TypPar is 4 for revenue
        // code 41 and 0 for 43, which later decides whether a differing row is listed.
        Execute(
            "UPDATE payek SET PayEK_RcdSCRK = 0;"
            "UPDATE SysKbk SET SysKbk_Nm = 'Программа' WHERE SysKbk_Rcd = 11;"
            "UPDATE SysKbk SET SysKbk_Nm = 'Другая программа' WHERE SysKbk_Rcd = 12;"
            "UPDATE KshOrg SET KshOrg_ShNm = 'Школа' WHERE KshOrg_Rcd = 7;"
            "UPDATE KshOrg SET KshOrg_ShNm = 'Отдел' WHERE KshOrg_Rcd = 1;"
            "UPDATE TUVELO SET Tuvelo_TypPar = 4 WHERE Tuvelo_Rcd = 41;"
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_TypPar) VALUES (43, '21010000', 0);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Nm, Tervane_Dat, Tervane_Year, Tervane_Detail, Tervane_View,"
            " Tervane_Fond, Tervane_Bjt, Tervane_GlPlan, Tervane_OrPlan, Tervane_SKEKV) VALUES"
            " (100, 'annual', '2026-01-01', 2026, 1, 0, 0, 1, 1, 0, 0),"
            " (200, 'monthly', '2026-01-01', 2026, 0, 0, 0, 1, 1, 0, 1)");
    }
    // Keeps the order of the notes, so a comparison covers the opening, nesting and closing of the
    // hint window as well as its text.
    std::vector<std::string> Hints() {
        std::vector<std::string> hints;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.rfind("hint", 0) == 0) hints.push_back(note);
        return hints;
    }
    // The unit is not among the columns: the row of unit 315 appears as a second 21|0 line and is
    // told apart by its sums.
    std::vector<std::string> MonthlyRows() {
        return Rows(
            "SELECT KshDet_KEKVRcd, KshDet_KDBRcd, KshDet_SumY, KshDet_SumI FROM KshDet WHERE KshDet_KshRcd = 200"
            " ORDER BY KshDet_KEKVRcd, KshDet_KDBRcd",
            4);
    }
};

class MonthlyCheckTest : public ChecksTest {
protected:
    void SetUp() override {
        ChecksTest::SetUp();
        // KshDet_SumI is 0 in each row here, so a total other than 0 after the call was calculated
        // by it. For KEKV 21 that is 600 + 600 + 10 = 1210 against the annual 1200 of row 1.
        Execute(
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_Sum12, KshDet_SumY, KshDet_SumI) VALUES"
            " (1, 100, 120, 21, 11, 7, 0, 0, 0, 1200, 0),"
            " (2, 200, 120, 21, 11, 7, 0, 600, 600, 0, 0),"  // a change line adds 10 to its total
            " (3, 200, 120, 23, 11, 7, 41, 50, 0, 0, 0),"    // financing revenue code, no annual sum
            " (4, 200, 120, 22, 11, 7, 43, 5, 0, 0, 0),"     // a revenue code not of financing
            " (5, 200, 315, 21, 11, 7, 0, 1, 0, 0, 0);"      // entered by another unit
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KRK, ChngDet_KEKVRcd,"
            " ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum1, ChngDet_Sum2) VALUES"
            " (1, 1, 200, 120, 21, 11, 7, 0, 10, 0),"
            " (2, 1, 200, 120, 23, 11, 7, 0, 0, 7)");  // a key the estimate has no row of
    }
};

TEST_F(MonthlyCheckTest, RowTotalsAreRebuiltAnnualSumsTakenOverAndDifferencesListed) {
    EXPECT_EQ(Call<routines::f_CheckMonthlyAgainstAnnual_>(), 1);
    // Row 5 belongs to another unit; the key only a change line has gets a row of its own.
    EXPECT_EQ(MonthlyRows(), (std::vector<std::string>{"21|0|1200.00|1210.00", "21|0|0.00|0.00", "22|43|0.00|5.00",
                                                       "23|0|0.00|7.00", "23|41|0.00|50.00"}));
    // Listed: the rows without a revenue code and those whose revenue code is of financing.
    EXPECT_EQ(
        Hints(),
        (std::vector<std::string>{
            "hint opened: QZSYS:HLP\\PRD",
            "hint cleared",
            "hint: <center><b>Обнаружены расхождения сумм:</b></center>",
            "hint:  ",
            "hint: Бюджет:",
            "hint: Государственный бюджет Общий фонд ",
            "hint nested",
            "hint: КПКВ: 1011010 Программа ",
            "hint nested",
            "hint: Организация:42 Школа      КЕКВ: 2111    Сумма год.сметы:   1200.00    Сумма мес.плана:   1210.00 ",
            "hint: Организация:42 Школа      КЕКВ: 2130    Сумма год.сметы:      0.00    Сумма мес.плана:      7.00 ",
            std::string("hint: Организация:42 Школа      КЕКВ: 2130   КДВ: 11010100   Сумма год.сметы:      0.00") +
                "    Сумма мес.плана:     50.00 ",
            "hint nested end",
            "hint nested end",
            "hint shown (60417)",
            "hint closed",
        }));
}

TEST_F(MonthlyCheckTest, EqualSumsShowNoWindow) {
    // Without the change lines KEKV 21 comes to 600 + 600 = 1200, equal to the annual sum, and the
    // other rows of the estimate compare 0 with 0. The window is then not even opened.
    Execute(
        "UPDATE KshChngDet SET ChngDet_Sum1 = 0, ChngDet_Sum2 = 0; UPDATE KshDet SET KshDet_Sum1 = 0 WHERE "
        "KshDet_KshRcd = 200 AND KshDet_KEKVRcd <> 21");
    EXPECT_EQ(Call<routines::f_CheckMonthlyAgainstAnnual_>(), 1);
    EXPECT_EQ(Hints(), std::vector<std::string>{});
}

TEST_F(MonthlyCheckTest, WithoutAnAnnualEstimateNothingChanges) {
    // Just the estimate's header goes; its KshDet row with 1200 stays, so it is the missing header
    // that stops the check.
    Execute("DELETE FROM Tervane WHERE Tervane_Rcd = 100");
    for (const auto& [language, box] : {std::pair{1, "Внимание! | Отсутствует годовая смета!"},
                                        std::pair{2, "Увага! | Відсутній річний кошторис!"}}) {
        // The language is switched between two calls in one host, so the routine must read it at
        // each call and not keep the first value.
        Host().systemInfo().language = static_cast<uint8_t>(language);
        const size_t shown = Boxes().size();
        EXPECT_EQ(Call<routines::f_CheckMonthlyAgainstAnnual_>(), 0);
        EXPECT_EQ(BoxTextsSince(shown), std::vector<std::string>{box});
    }
    // The totals are still 0 and no 23|0 row was added, which shows that the call gave up before
    // writing anything.
    EXPECT_EQ(MonthlyRows(),
              (std::vector<std::string>{"21|0|0.00|0.00", "21|0|0.00|0.00", "22|43|0.00|0.00", "23|41|0.00|0.00"}));
    EXPECT_EQ(Hints(), std::vector<std::string>{});
}

// The site (net code 120) keeps organisation 1; unit 315 entered sums for it in the annual estimate.
class UpperLevelCheckTest : public ChecksTest {
protected:
    void SetUp() override {
        ChecksTest::SetUp();
        // For KEKV 21 unit 315 has January 100, February 50 from its change line and 150 for the
        // year; the site has 100, 0 and 100. January is equal and must not be listed.
        Execute(
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_Sum3, KshDet_SumY) VALUES"
            " (1, 100, 315, 21, 12, 1, 0, 100, 0, 100),"
            " (2, 100, 120, 21, 12, 1, 0, 100, 0, 100),"
            " (3, 100, 315, 23, 12, 1, 41, 0, 30, 30),"  // a key the site never entered
            " (4, 100, 315, 22, 12, 7, 0, 5, 0, 5);"     // another organisation
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KRK, ChngDet_KEKVRcd,"
            " ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum2, ChngDet_SumY) VALUES"
            " (1, 1, 100, 315, 21, 12, 1, 0, 50, 50)");
    }
    // Wraps the expected lines in the fixed start and end of the window. The budget heading
    // belongs to the fixed part, since it is written even when no line follows.
    std::vector<std::string> Report(const std::vector<std::string>& lines) {
        std::vector<std::string> hints = {"hint opened: QZSYS:HLP\\PRD", "hint cleared",
                                          "hint: <center><b>Обнаружены расхождения сумм:</b></center>",
                                          "hint:  ", "hint: Бюджет:"};
        hints.insert(hints.end(), lines.begin(), lines.end());
        hints.insert(hints.end(), {"hint shown (60417)", "hint closed"});
        return hints;
    }
};

TEST_F(UpperLevelCheckTest, EachDifferingColumnIsListedWithChangeLinesOnBothSides) {
    EXPECT_EQ(Call<routines::f_CheckUpperLevelSums_>(), 1);
    // February differs by 50 against 0 and the year by 150 against 100. KEKV 23 has no row of the
    // site, which counts as 0, so its March and year are listed with 30. Organisation 7's row of 5
    // does not appear.
    EXPECT_EQ(Hints(), Report({
                           "hint: Государственный бюджет Общий фонд ",
                           "hint nested",
                           "hint: КПКВ: 1011020 Другая программа ",
                           "hint nested",
                           "hint:   КЕКВ: 2111  февраль   Сумма общей сметы:     50.00    Сумма сметы:      0.00 ",
                           "hint:   КЕКВ: 2111  За год   Сумма общей сметы:    150.00    Сумма сметы:    100.00 ",
                           std::string("hint:   КЕКВ: 2130   КДВ: 11010100     март   Сумма общей сметы:     30.00") +
                               "    Сумма сметы:      0.00 ",
                           std::string("hint:   КЕКВ: 2130   КДВ: 11010100     За год   Сумма общей сметы:     30.00") +
                               "    Сумма сметы:      0.00 ",
                           "hint nested end",
                           "hint nested end",
                       }));
}

TEST_F(UpperLevelCheckTest, TheWindowIsShownWhenNothingDiffers) {
    // Rows 1 and 2 remain and agree at 100, and row 4 belongs to an organisation outside the
    // comparison. Unlike the monthly check, this one shows its window even so.
    Execute("DELETE FROM KshDet WHERE KshDet_Rcd = 3; DELETE FROM KshChngDet");
    EXPECT_EQ(Call<routines::f_CheckUpperLevelSums_>(), 1);
    EXPECT_EQ(Hints(), Report({}));
}

}  // namespace
}  // namespace velta::test
