// The limit checks of a typed distribution row: the month-to-date rest of the row's short KEKV, and
// the annual and monthly messages with their suppression of repeats over the platform's clock.
#include <cstdio>
#include <string>
#include <vector>

#include "molvex_fixture.h"
#include "platform/platform.h"
#include "routines_exports.h"
#include "values/dates.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

// Amounts cross the routine boundary as integers of a millionth of a unit, while the seeded table
// sums are whole units: a rest of 567 comes back as 567000000.
constexpr int64_t kUnit = 1000000;
constexpr int32_t kStation = 1;
// Record numbers (PayEK_Rcd), not the codes themselves: 40 stands for code 2210 and 41 for its
// child 2211, tied by PayEK_RcdPar.
constexpr int32_t kKekv = 40, kSubKekv = 41;

// The kpkv, org and kdb values match the keys of the seeded plan, change and distribution rows, so
// changing one here empties the sums. shortKekv stays at the parent 40 even for a sub-code row,
// which is why both kinds of row get the same month rest by default.
network::DistrRowValues Row(int32_t kekv, int64_t typed = 0, int64_t annual = 0) {
    return {.kekv = kekv, .kpkv = 5, .org = 7, .kdb = 0, .typed = typed, .annual = annual, .shortKekv = kKekv};
}

// The 2026 main plan 1 (KEKV 2210: January 100.00, February 200.00, March 300.00, April 400.00;
// its sub-code 2211 January 10.00; a March change of 50.00) of the firm's organisation 7 (net code
// 12345), with rows of net code 999 (another firm's) and 555 (opened in February) that never count;
// plan 2 like it (2210 January 1,000.00) and plan 3 detailed by months (never counts). Distribution
// 10 of plan 1 is the one typed; 11 of the same day (70.00), 12 of 1 March (60.00), 13 of another
// fund manager (500.00) and 14 of plan 2 (90.00) stand beside it. The working rows of station 1:
// 2210 typed 25.00, 2211 unchanged over its saved 8.00 (working 5.00); station 2 has 1,000.00.
class DistributionLimitsTest : public RoutinesTest {
protected:
    void SetUp() override {
        RoutinesTest::SetUp();
        // Working row 2 points at saved detail 100 through KshTmpD_ParRcd and has KshTmpD_Mod 0,
        // so the saved 8 counts and not the working 5. The expected results hinge on this: the
        // typed document takes off 25 + 8 = 33, where using the 5 would give 30 and a rest of 570
        // instead of 567.
        Execute(
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, PayEK_RcdPar, payek_cd) VALUES (40, 0, 0, '2210'),"
            " (41, 40, 40, '2211');"
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '111');"
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_EDR) VALUES (3, '222');"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_DtBeg, KshOrg_DtEnd) VALUES"
            " (7, 12345, '111', '2020-01-01', '1876-12-31'), (8, 999, '222', '2020-01-01', '1876-12-31'),"
            " (9, 555, '111', '2026-02-01', '1876-12-31');"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
            " Tervane_GlPlan, Tervane_OrPlan) VALUES (1, 2026, 0, 0, 0, 1, 1, 0), (2, 2026, 0, 0, 0, 1, 1, 0),"
            " (3, 2026, 1, 0, 0, 1, 1, 0);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_KRK, KshDet_Sum1, KshDet_Sum2, KshDet_Sum3, KshDet_Sum4) VALUES"
            " (1, 1, 40, 5, 7, 0, 12345, 100, 200, 300, 400), (2, 1, 41, 5, 7, 0, 12345, 10, 0, 0, 0),"
            " (3, 1, 40, 5, 7, 0, 999, 1000, 0, 0, 0), (4, 1, 40, 5, 7, 0, 555, 1000, 0, 0, 0),"
            " (5, 2, 40, 5, 7, 0, 12345, 1000, 0, 0, 0), (6, 3, 40, 5, 7, 0, 12345, 1000, 0, 0, 0);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_Dt) VALUES (1, 1, '2026-03-02');"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd, ChngDet_OrgRcd,"
            " ChngDet_KDBRcd, ChngDet_KRK, ChngDet_Sum3) VALUES (1, 1, 40, 5, 7, 0, 12345, 50);"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Dt, Distr_KshRcd, Distr_KRK) VALUES (10, '2026-03-15', 1, 12345),"
            " (11, '2026-03-15', 1, 12345), (12, '2026-03-01', 1, 12345), (13, '2026-02-01', 1, 999),"
            " (14, '2026-01-10', 2, 12345);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd,"
            " DstrDet_KDBRcd, DstrDet_Sum) VALUES (100, 10, 41, 5, 7, 0, 8), (110, 11, 40, 5, 7, 0, 70),"
            " (120, 12, 40, 5, 7, 0, 60), (130, 13, 40, 5, 7, 0, 500), (140, 14, 40, 5, 7, 0, 90);"
            "INSERT INTO KshTmpD (KshTmpD_Rcd, KshTmpD_Station, KshTmpD_TypDoc, KshTmpD_DocRcd, KshTmpD_ParRcd,"
            " KshTmpD_KEKVRcd, KshTmpD_KPKVRcd, KshTmpD_OrgRcd, KshTmpD_KDBRcd, KshTmpD_SumY, KshTmpD_Mod) VALUES"
            " (1, 1, 3, 10, 0, 40, 5, 7, 0, 25, 1), (2, 1, 3, 10, 100, 41, 5, 7, 0, 5, 0),"
            " (3, 2, 3, 10, 0, 40, 5, 7, 0, 1000, 1)");
    }
    // Asks for the rest as the typed distribution 10 of plan 1 would, with only the date varying
    // between calls. The header's rcd must stay 10, the document that the station's working rows
    // belong to, and the final 3 equals their KshTmpD_TypDoc. The date is read as day.month.year,
    // unlike the year-first dates of the SQL.
    int64_t MonthRest(const network::DistrRowValues& row, const char* date, bool networkDetail = false) {
        network::DistrRecord header{};
        header.rcd = 10;
        header.kshRcd = 1;
        int day = 0, month = 0, year = 0;
        std::sscanf(date, "%d.%d.%d", &day, &month, &year);
        header.dt = values::MakeDate(day, month, year);
        return Call<routines::f_DistrMonthRest_>(&row, &header, networkDetail, kStation, int32_t{3});
    }
    // Inserts a row rather than updating one, so a test should call it once. Until then the
    // setting is absent, which the tests use as the switched-off state.
    void SetDetailSetting(const char* value) {
        Execute(std::string("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('sUnoOp_DatSmR', '") + value + "')");
    }
};

// Distribution 10 is left out of the earlier distributions, because its amounts already enter
// through the working rows. On 16 March it too lies before the date, yet the rest falls only by
// the 70 of distribution 11: 567 - 70 = 497.
TEST_F(DistributionLimitsTest, TheMonthRestCountsTheEstimateUpToTheMonthLessWhatIsDistributed) {
    struct Case {
        const char* what;
        const char* date;
        bool networkDetail;
        int64_t rest;  // whole units
    };
    // February gives 100 + 200 + 10 - 33 = 277. In the network case the plan side widens but the
    // distributed side does not: 1650 - 60 - 33 = 1557, so the 90 of plan 2's distribution 14 is
    // not taken off.
    const Case cases[] = {
        // 100 + 200 + 300 + 10 + 50 - 60 (of 1 March) - (25 typed + 8 saved)
        {"March: January to March and the March change", "15.03.2026", false, 567},
        {"February: no change yet, nothing distributed before", "15.02.2026", false, 277},
        {"a day later the same day's distribution is before", "16.03.2026", false, 497},
        // 1650 = the plan's 2210 rows with the change and plan 2's 1,000.00, not the sub-code's
        {"the network detail flag takes every undetailed plan like it", "15.03.2026", true, 1557},
    };
    for (const Case& c : cases) EXPECT_EQ(MonthRest(Row(kKekv), c.date, c.networkDetail), c.rest * kUnit) << c.what;
}

// The row still names organisation 7; what changes is the net code by which plan and distribution
// rows are chosen.
TEST_F(DistributionLimitsTest, AMultiSiteFirmCountsTheOrganisationsOfItsSite) {
    // The 33 of the working rows is still taken off, since KshTmpD rows carry no net code to
    // filter by. The result is 467.
    Host().systemInfo().multiSite = 1;
    // The site's organisation is 8 (net code 999): only its 1,000.00 of January, with 500.00 of
    // distribution 13 before; the own rows of 12345 leave.
    EXPECT_EQ(MonthRest(Row(kKekv), "15.03.2026"), (1000 - 500 - 33) * kUnit);
}

// The same row is measured before and after the setting is inserted, which also shows that the
// setting takes effect within a running session.
TEST_F(DistributionLimitsTest, WithAnnualEstimatesKeptASubCodeRowHasNoRest) {
    EXPECT_EQ(MonthRest(Row(kSubKekv), "15.03.2026"), 567 * kUnit);
    SetDetailSetting("1");
    EXPECT_EQ(MonthRest(Row(kSubKekv), "15.03.2026"), 0);
    EXPECT_EQ(MonthRest(Row(kKekv), "15.03.2026"), 567 * kUnit) << "a row without a parent keeps its rest";
    // Typed and annual are both zero here, so the annual check has nothing to report and only the
    // negative rest of -5 could raise an overrun. For a sub-code row under this setting it does
    // not: the answer is false and no box appears.
    const network::DistrRowValues subCode = Row(kSubKekv);
    EXPECT_FALSE(Call<routines::f_DistrCheckLimits_>(&subCode, -5 * kUnit));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The routine remembers between calls whether and when it last showed a message, so the steps form
// one sequence: reordering or removing one changes what the later ones expect.
TEST_F(DistributionLimitsTest, RepeatedOverrunsAreShownEveryOtherTimeAndAfterAQuietSecond) {
    const std::string annual = "Ошибка | Превышена сумма по КЭКРу годовой сметы на -250 грн.";
    const std::string monthly = "Ошибка | Превышен помесячный остаток финансирования по сокр. КЭКР на -10.50 грн.";
    struct Step {
        const char* what;
        uint8_t language;
        uint64_t clock;
        int64_t typed;
        int64_t rest;
        bool overrun;
        std::vector<std::string> boxes;
    };
    // Against the annual 1000.00, over is 1250.50 and within is 999.00. The excess of 250.50 is
    // shown as -250, without its fraction, whereas the monthly message prints -10.50 with two
    // decimals.
    const int64_t over = 1250500000, within = 999000000, negative = -10500000;
    // The clock values sit on the edge of the one-second window: 5000 to 6000 and 6001 to 7001 are
    // exactly 1000 ms apart and still count as repeats. A quiet repeat clears the mark, so 6001
    // shows a box only 1 ms later. The fourth step has a rest of exactly 0, which is not an
    // overrun.
    const Step steps[] = {
        {"the first annual overrun", 1, 5000, over, 1, true, {annual}},
        {"the second is skipped", 1, 5000, over, 1, true, {}},
        {"the third is shown in Ukrainian",
         2,
         5000,
         over,
         1,
         true,
         {"Помилка | Перевищено сума по КЕКВ годового кошторису на -250 грн."}},
        {"within the plan and the month", 1, 5000, within, 0, false, {}},
        {"a monthly overrun", 1, 5000, within, negative, true, {monthly}},
        {"another within a second is quiet and resets the mark", 1, 6000, within, negative, true, {}},
        {"so the next is shown at once", 1, 6001, within, negative, true, {monthly}},
        {"then one second later exactly is quiet", 2, 7001, within, negative, true, {}},
        {"and the next in Ukrainian",
         2,
         7002,
         within,
         negative,
         true,
         {"Помилка | Перевищено помісячний залишок фінансування по скор. КЕКВ на -10.50 грн."}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Host().systemInfo().language = step.language;
        // The clock is set by hand, so the outcome does not depend on how fast the test runs.
        Host().platform().SetMilliseconds(step.clock);
        // BoxTexts accumulates over the whole test, so the count taken before the call marks where
        // this step's own boxes begin.
        const size_t shown = BoxTexts().size();
        const network::DistrRowValues row = Row(kKekv, step.typed, 1000 * kUnit);
        // The answer reports the overrun even when its message is held back, so a caller can rely
        // on it without a box having been shown.
        EXPECT_EQ(Call<routines::f_DistrCheckLimits_>(&row, step.rest), step.overrun);
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(shown), boxes.end()), step.boxes);
    }
}

}  // namespace
}  // namespace velta::test
