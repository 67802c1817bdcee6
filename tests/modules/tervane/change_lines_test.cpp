// The change-detail window's lines: a change entered with its cumulative sums and the year's
// financing remainder, the display scale of its fields, its save and its duplicate lines.
#include "change_lines.h"

#include <numeric>

#include "core/linker.h"
#include "organisation_network/exports.h"
#include "tervane_fixture.h"
#include "values/dates.h"

namespace velta::test {
namespace {

using estimates::ChangeLine;
using estimates::kTotalColumn;
using estimates::kYearColumn;

constexpr int64_t kUnit = 1000000;  // sums keep 6 decimals
constexpr int32_t kCertificate = 5;
constexpr int32_t kEstimate = 1;

// Each month of the estimate 100.00, the year 1,200.00; the month totals of the estimate and of the
// financed sums as given; January and February carry cumulative sums of their own, which an edit of
// a later month must leave.
ChangeLine Line(int64_t estimateTotal, int64_t financedTotal) {
    // Value initialisation zeroes what is not set below, so change starts at 0 in each column and
    // a refused entry can be checked against 0.
    ChangeLine line{};
    for (int month = 0; month < 12; ++month) {
        line.estimate[month] = 100 * kUnit;
        line.withChange[month] = 100 * kUnit;
        line.cumulativeWithChange[month] = static_cast<int64_t>(month + 1) * 100 * kUnit;
    }
    // 7 and 8 break the 100, 200 pattern of the loop on purpose: a routine that recomputed from
    // January would overwrite them and be noticed.
    line.cumulativeWithChange[0] = 7 * kUnit;
    line.cumulativeWithChange[1] = 8 * kUnit;
    line.estimate[kYearColumn] = line.withChange[kYearColumn] = 1200 * kUnit;
    line.estimate[kTotalColumn] = line.withChange[kTotalColumn] = estimateTotal;
    line.financed[kTotalColumn] = financedTotal;
    return line;
}

class ChangeLinesTest : public TervaneTest {
protected:
    void SetUp() override { Start(); }
    // The column is zero-based, so 2 is March and 3 is April, and the value is the change itself,
    // not the new month sum.
    uint8_t Enter(ChangeLine& line, int column, int64_t value, bool annualAllowed, bool monthly) {
        return Call<routines::f_EnterChange_>(&line, column, value, uint8_t{annualAllowed}, uint8_t{monthly}, "2210");
    }
};

TEST_F(ChangeLinesTest, AMarchChangeMovesTheCumulativeEstimateFromMarchOnly) {
    ChangeLine line = Line(1200 * kUnit, 0);
    // March goes from 100 to 150 and the cumulative sums are rebuilt from the one before it: 8 +
    // 150 = 158, then 100 more each month up to 1058. Adding 50 to the old March figure of 300
    // would give 350.
    ASSERT_EQ(Enter(line, 2, 50 * kUnit, true, true), 1);
    EXPECT_EQ(line.withChange[2], 150 * kUnit);
    const int64_t expected[] = {7, 8, 158, 258, 358, 458, 558, 658, 758, 858, 958, 1058};
    for (int month = 0; month < 12; ++month)
        EXPECT_EQ(line.cumulativeWithChange[month], expected[month] * kUnit) << month;
    EXPECT_EQ(line.change[kTotalColumn], 50 * kUnit);
    EXPECT_EQ(line.withChange[kTotalColumn], 1250 * kUnit);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The remainder is the changed total less what was financed: 2400 - 300 - 2150 = -50. The same
// entry with the monthly flag off is accepted without a message.
TEST_F(ChangeLinesTest, ANegativeYearRemainderOfAMonthlyEstimateIsRefused) {
    struct Case {
        bool monthly;
        uint8_t accepted;
        std::vector<std::string> boxes;
    } const cases[] = {
        {true,
         0,
         {"Ошибка! | Введенная сумма  сделает отрицательным(-50.00) годовой остаток финансирования по КЕКР 2210.\r\n"
          "(смета: 2400.00 профинансировано: 2150.00) "}},
        {false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monthly);
        const size_t shown = BoxTexts().size();
        const ChangeLine before = Line(2400 * kUnit, 2150 * kUnit);
        ChangeLine line = before;
        EXPECT_EQ(Enter(line, 3, -300 * kUnit, true, c.monthly), c.accepted);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        // A refusal must leave the line as it was, change 0 and month 100. When accepted, April
        // becomes 100 - 300 = -200, so a negative single month does not block the entry.
        EXPECT_EQ(line.change[3], c.accepted != 0 ? -300 * kUnit : 0);
        EXPECT_EQ(line.withChange[3], c.accepted != 0 ? -200 * kUnit : 100 * kUnit);
    }
}

TEST_F(ChangeLinesTest, ScalingANumericFieldSwitchesItsTypeAndATextFieldIsReported) {
    int64_t sum = 0;
    char text[16] = {};
    MeroFD sumField = DataField("KshTmpD_Sum1", &sum, 20, 0, 6);
    MeroFD textField = DataField("sKshRstKEKVCd", text, kTypeText, 15);
    // One call takes both fields: the sum field turns from type 20 with 6 decimals into type 89
    // with 2, while the text field keeps its type and causes the one message.
    Call<routines::f_SetFieldScale_>(&sumField, &textField);
    EXPECT_EQ(sumField.type, 89u);
    EXPECT_EQ(int{sumField.decimals}, 2);
    EXPECT_EQ(textField.type, kTypeText);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка SetFieldScale | Поле: sKshRstKEKVCd - не числовое"});
}

// Answers 63 for any arguments, so the net code written into a new line's ChngDet_KRK is known
// beforehand.
int32_t NetCode(int32_t, int16_t, uint8_t) { return 63; }

// Certificate 5 of the monthly estimate 1 has line 51 (KEKV 80); KEKV 81 is a child of 80. The
// station's working rows: 80 changed, 81 new, 40 unmarked; another station's row is marked too.
class ChangeSaveTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        Host().linker().HostModule("Molvex").Replace<decl::molvex::KshGetNetCdByCdSteAndYear_>(NetCode);
        // f_SaveChangeLines_ is passed just the estimate and the date, so the station and the
        // certificate have to be in the shared state before the call.
        State().values->station = static_cast<int32_t>(Host().config().station);
        State().values->docRcd = kCertificate;
        Database().Execute(
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd) VALUES (1);"
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdPar, payek_cd) VALUES (80, 0, '2210'), (81, 80, '2211');"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Detail) VALUES (1, 0);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_OSum) VALUES (5, 1, 0), (6, 1, 0);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
            " ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_SumI, ChngDet_KRK) VALUES (51, 5, 1, 80, 7, 17, 0, 10, 63),"
            " (61, 6, 1, 80, 7, 17, 0, 99, 63);"
            "INSERT INTO KshTmpD (KshTmpD_Rcd, KshTmpD_Station, KshTmpD_ParRcd, KshTmpD_TypDoc, KshTmpD_DocRcd,"
            " KshTmpD_KEKVRcd, KshTmpD_KPKVRcd, KshTmpD_OrgRcd, KshTmpD_KDBRcd, KshTmpD_Sum1, KshTmpD_Sum2,"
            " KshTmpD_SumY, KshTmpD_SumI, KshTmpD_Mod) VALUES"
            " (1, " +
            std::to_string(Host().config().station) +
            ", 51, 2, 5, 80, 7, 17, 0, 30, 0, 30, 30, 1),"
            " (2, " +
            std::to_string(Host().config().station) +
            ", 0, 2, 5, 81, 7, 17, 0, 0, 20, 20, 20, 1),"
            " (3, " +
            std::to_string(Host().config().station) +
            ", 0, 2, 5, 40, 7, 17, 0, 99, 0, 99, 99, 0),"
            " (4, 999, 0, 2, 5, 40, 7, 17, 0, 5, 0, 5, 5, 1)");
    }
    // The key of an added line is chosen during the save, so it is shown as 'new' and the
    // expectations do not depend on it.
    std::vector<std::string> Lines() {
        return Rows(
            "SELECT CASE WHEN ChngDet_Rcd IN (51, 61) THEN ChngDet_Rcd ELSE 'new' END, ChngDet_ChngRcd,"
            " ChngDet_KshRcd, ChngDet_KEKVRcd, ChngDet_Sum1, ChngDet_Sum2, ChngDet_SumY, ChngDet_SumI,"
            " ChngDet_ChngDt, ChngDet_KRK FROM KshChngDet ORDER BY ChngDet_KEKVRcd, ChngDet_ChngRcd",
            10);
    }
    std::vector<std::string> Totals() { return Rows("SELECT KshChng_Rcd, KshChng_OSum FROM KshChanges", 2); }
};

TEST_F(ChangeSaveTest, MarkedRowsOfTheStationAreMergedAndTheTotalSkipsChildKekv) {
    EXPECT_EQ(Call<routines::f_SaveChangeLines_>(kEstimate, values::MakeDate(5, 3, 2026)), 1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"51|5|1|80|30.00|0.00|30.00|30.00|1876-12-31|63",
                                                 "61|6|1|80|0.00|0.00|0.00|99.00|1876-12-31|63",
                                                 "new|5|1|81|0.00|20.00|20.00|20.00|2026-03-05|63"}));
    // The total is 30, not 50, because the 20 of KEKV 81 is left out. Certificate 6 stays at 0
    // although its line holds 99, so it is not recalculated.
    EXPECT_EQ(Totals(), (std::vector<std::string>{"5|30.00", "6|0.00"}));
}

TEST_F(ChangeSaveTest, AFailingTotalTakesTheMergedLinesBack) {
    // RAISE(ABORT) undoes just the failing UPDATE and leaves earlier statements of a transaction
    // in force, so lines equal to the snapshot mean the save itself took its merge back.
    Database().Execute(
        "CREATE TEMP TRIGGER keep_total BEFORE UPDATE ON KshChanges BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const std::vector<std::string> before = Lines();
    EXPECT_EQ(Call<routines::f_SaveChangeLines_>(kEstimate, values::MakeDate(5, 3, 2026)), 0);
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(Totals(), (std::vector<std::string>{"5|0.00", "6|0.00"}));
}

// Command 339 keeps the first line of each key of the open certificate with its cell marks; another
// certificate's duplicates stay.
TEST_F(ChangeSaveTest, DuplicateLinesOfTheOpenCertificateGoWithTheirCellMarks) {
    // 52 repeats the key of 51, 53 differs from it in KPKV, and 62 repeats 61 within certificate
    // 6. Of these, 52 alone must go, together with mark 2.
    Database().Execute(
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
        " ChngDet_OrgRcd, ChngDet_KDBRcd) VALUES (52, 5, 1, 80, 7, 17, 0), (53, 5, 1, 80, 8, 17, 0),"
        " (62, 6, 1, 80, 7, 17, 0);"
        "INSERT INTO ChngCel (ChngCel_Rcd, ChngCel_DetRcd, ChngCel_Col) VALUES (1, 51, 1), (2, 52, 1), (3, 62, 1)");
    EXPECT_EQ(Call<routines::f_DeleteDuplicateLines_>(kCertificate), 1);
    EXPECT_EQ(Rows("SELECT ChngDet_Rcd FROM KshChngDet ORDER BY 1", 1),
              (std::vector<std::string>{"51", "53", "61", "62"}));
    EXPECT_EQ(Rows("SELECT ChngCel_DetRcd FROM ChngCel ORDER BY 1", 1), (std::vector<std::string>{"51", "62"}));
}

}  // namespace
}  // namespace velta::test
