// The estimate sum that the obligation editors ask Molvex for by name, over one estimate: the 2026
// main plan of KPKV 0611010 for net code 12345, KEKV 2210 with January 100.00, February 200.00,
// March 300.00 and December 50.00, and the change certificates of March (+40.00 of 10.03.2026,
// +5.00 of 20.03.2026) and January (+7.00 undated, +9.00 of 30.12.2025). Beside it a header
// without plan flags and one of view 1, whose rows of 1,000.00 must add nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "molvex_fixture.h"
#include "values/dates.h"
#include "velta/abi/procs/molvex.h"

namespace velta::test {
namespace {

namespace molvex = decl::molvex;

// The routine's result and its two output flags in one value, so that a single comparison covers
// all three. A null result is kept as the text "none", apart from a true "0.00".
struct Answer {
    std::string sum;  // 2 decimals
    int found;
    // A sum over groups of rows and not a yes or no, so values above 1 are valid.
    int shortFlags;
    bool operator==(const Answer&) const = default;
};
// Lets a failed comparison print the answer in readable form.
std::ostream& operator<<(std::ostream& out, const Answer& a) {
    return out << a.sum << " found " << a.found << " short " << a.shortFlags;
}

class EstimateSumsTest : public MolvexTest {
protected:
    // Header 2 has no plan flag and header 3 has view 1, and each carries a row of 1,000.00 that
    // would stand out in any sum. The certificate of 1876-12-31 is the undated one. KEKV 2211
    // points to 2210 through PayEK_RcdSCRK, while 2210 and 2250 hold 0 there.
    void SetUp() override {
        Start();
        Execute(
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_BCd) VALUES (5, '0611010', 1);"
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd) VALUES (40, 0, '2210'), (41, 40, '2211'),"
            " (42, 0, '2250');"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL) VALUES (7, 12345);"
            "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num) VALUES (1, '11010100'), (2, '11020200');"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Fond, Tervane_Bjt, Tervane_GlPlan, Tervane_View)"
            " VALUES (1, 2026, 0, 1, 1, 0), (2, 2026, 0, 1, 0, 0), (3, 2026, 0, 1, 1, 1);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_Sum1, KshDet_Sum2, KshDet_Sum3, KshDet_Sum12, KshDet_SumY, KshDet_SumI) VALUES"
            " (1, 1, 40, 5, 7, 100, 200, 300, 50, 650, 650), (2, 2, 40, 5, 7, 1000, 0, 0, 0, 1000, 1000),"
            " (3, 3, 40, 5, 7, 1000, 0, 0, 0, 1000, 1000);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_Dt) VALUES (1, 1, '2026-03-10'),"
            " (2, 1, '2026-03-20'), (3, 1, '1876-12-31'), (4, 1, '2025-12-30');"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd, ChngDet_OrgRcd,"
            " ChngDet_Sum1, ChngDet_Sum3, ChngDet_SumY, ChngDet_SumI) VALUES (1, 1, 40, 5, 7, 0, 40, 40, 40),"
            " (2, 2, 40, 5, 7, 0, 5, 5, 5), (3, 3, 40, 5, 7, 7, 0, 7, 7), (4, 4, 40, 5, 7, 9, 0, 9, 9)");
    }
    // Takes the date as day.month.year text and asks for the seeded KPKV and net code, so a test
    // names just what it varies. A null kdb means that no KDB is given.
    Answer Ask(const char* date, const char* kekv = "2210", uint8_t fund = 0, uint8_t mode = 0,
               const char* kdb = nullptr) {
        int day = 0, month = 0, year = 0;
        std::sscanf(date, "%d.%d.%d", &day, &month, &year);
        uint16_t dated = values::MakeDate(day, month, year);
        int32_t netCode = 12345;
        // Both start at 7, which no expected answer contains, so an output that the routine left
        // unset would be noticed.
        uint8_t found = 7, shortFlags = 7;
        const MeroFD* sum = Call<molvex::KshSumYearOnParams_>(&dated, "0611010", kekv, &netCode, &fund, &mode, &found,
                                                              &shortFlags, kdb);
        if (sum == nullptr) return {"none", found, shortFlags};
        char text[32];
        // The storage is read as a 64-bit integer counting millionths, so 647.00 is held as
        // 647000000.
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(*static_cast<int64_t*>(sum->storage)) / 1e6);
        return {text, found, shortFlags};
    }
};

TEST_F(EstimateSumsTest, TheMonthsUpToTheDateWithTheCertificatesOfTheYearUpToIt) {
    struct Case {
        const char* what;
        const char* date;
        uint8_t mode;
        Answer answer;
    };
    // March is 100 + 200 + 300 from the plan, plus 7 undated and 40 of 10 March, so 647; the 5 of
    // 20 March comes too late and the 9 belongs to 2025. January is 100 + 7, and December is 650 +
    // 7 + 40 + 5 = 702. Mode 1 starts from the annual 650 and adds 7 + 40 for 697. A year without
    // a header gives a zero sum with found 0, not null.
    const Case cases[] = {
        {"March: three months, the undated and the 10 March certificates", "15.03.2026", 0, {"647.00", 1, 0}},
        {"January", "15.01.2026", 0, {"107.00", 1, 0}},
        {"December: the year and every certificate of it", "31.12.2026", 0, {"702.00", 1, 0}},
        {"annual figures up to the date", "15.03.2026", 1, {"697.00", 1, 0}},
        {"another year", "15.03.2027", 0, {"0.00", 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ask(c.date, "2210", 0, c.mode), c.answer) << c.what;
}

// Only rows without a net code of their own, or with the site's own, count; with central
// management the own code is Tervane's top-level organisation, that of the site's own card here.
TEST_F(EstimateSumsTest, RowsOfAnotherFundManagerAreLeftOut) {
    // Row 4 has net code 999 and row 5 has 450. The firm's card and organisation 8 share one code,
    // which makes 450 the own net code, so just the 1.00 of row 5 joins the 647.00.
    Execute(
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd, KshDet_KRK,"
        " KshDet_Sum1) VALUES (4, 1, 40, 5, 7, 999, 1000), (5, 1, 40, 5, 7, 450, 1);"
        "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '33333333');"
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_DtBeg) VALUES (8, 450, '33333333',"
        " '2020-01-01')");
    EXPECT_EQ(Ask("15.03.2026"), (Answer{"648.00", 1, 0})) << "the site's own code 450";
    // The site's own card now leads to organisation 9 with net code 999. Row 4 comes in and row 5
    // drops out, so the sum is 647 + 1000 without the 1.00.
    Execute("INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_EDR, Dalpin_Par) VALUES (" +
            std::to_string(Host().systemInfo().site) +
            ", '99999999', 0);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU) VALUES (9, 999, '99999999');"
            "INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('Central_Manag', '1')");
    // Loaded once the cards and the central management setting are stored, as the next question
    // depends on it for the own code.
    ASSERT_EQ(Host().loader().Load("Tervane"), 1);
    EXPECT_EQ(Ask("15.03.2026"), (Answer{"1647.00", 1, 0})) << "the top level's code 999";
}

TEST_F(EstimateSumsTest, TheSpecialFundByKdb) {
    // The special fund's header carries Tervane_OrPlan where the general fund's carries
    // Tervane_GlPlan. The 30.00 of the plan row and the 20.00 of the certificate have different
    // KDBs, so each can be told from the total.
    Execute(
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Fond, Tervane_Bjt, Tervane_OrPlan, Tervane_View)"
        " VALUES (4, 2026, 1, 1, 1, 0);"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd, KshDet_KDBRcd,"
        " KshDet_Sum1) VALUES (6, 4, 40, 5, 7, 1, 30);"
        "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_Dt) VALUES (5, 4, '2026-01-05');"
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd, ChngDet_OrgRcd,"
        " ChngDet_KDBRcd, ChngDet_Sum1) VALUES (5, 5, 40, 5, 7, 2, 20)");
    struct Case {
        const char* kdb;
        uint8_t fund;
        Answer answer;
    };
    // No KDB, blanks and "000" all mean no filter, giving 30 + 20. Spaces around a code are
    // ignored. With 11020200 the sum comes from the certificate alone, and fund 2 has no header,
    // so found is 0.
    const Case cases[] = {
        {nullptr, 1, {"50.00", 1, 0}},    {"   ", 1, {"50.00", 1, 0}},        {"000", 1, {"50.00", 1, 0}},
        {"11010100", 1, {"30.00", 1, 0}}, {" 11020200 ", 1, {"20.00", 1, 0}}, {"11010100", 2, {"0.00", 0, 0}},
    };
    // A null kdb is printed as "none" because streaming a null character pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(Ask("15.03.2026", "2210", c.fund, 0, c.kdb), c.answer)
            << (c.kdb != nullptr ? c.kdb : "none") << " fund " << int{c.fund};
}

TEST_F(EstimateSumsTest, AHeaderWithoutMatchingRowsIsFoundWithNothingAndTheShortFlagsAreSummed) {
    // KEKV 2250 exists but has no rows. Found is still 1 because it tells of the header, not of
    // the rows.
    EXPECT_EQ(Ask("15.03.2026", "2250"), (Answer{"0.00", 1, 0}));
    // Sets the flag on all three headers. The view 1 header adds nothing to the answer, so the
    // total is 3, and the sum itself does not change.
    Execute("UPDATE Tervane SET Tervane_SKEKV = 1");
    EXPECT_EQ(Ask("15.03.2026"), (Answer{"647.00", 1, 3}))
        << "the main plan's group, the group without plan flags and the certificates' group";
}

// With monthly estimates kept by short KEKV (the firm's setting, or in multi-site mode the site's),
// a KEKV reads its short KEKV's rows, and one without a short KEKV of its own stands for itself.
TEST_F(EstimateSumsTest, ByShortKekvAKekvWithoutOneStandsForItself) {
    Execute("UPDATE Tervane SET Tervane_Detail = 1");
    struct Case {
        const char* what;
        uint32_t multiSite;
        const char* setting;
    };
    // The second case deletes the firm's setting, so the value '2' can come from site 3 alone.
    // Site 4 holds '0', which would show if the wrong site were read.
    const Case cases[] = {
        {"the firm's setting", 0, "INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('sUnoOp_DatSmP', '2')"},
        {"the site's setting", 1,
         "DELETE FROM CrtParm; INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES"
         " ('sUnoOp_DatSmP', '2', 3), ('sUnoOp_DatSmP', '0', 4)"},
    };
    // Both cases run on the same database, and the second relies on removing what the first one
    // stored.
    for (const Case& c : cases) {
        Host().systemInfo().multiSite = c.multiSite;
        // Matters in the second case, where the setting is read by site; its row in SteParm is for
        // site 3.
        Host().systemInfo().site = 3;
        Execute(c.setting);
        EXPECT_EQ(Ask("15.03.2026", "2210"), (Answer{"647.00", 1, 0})) << c.what;
        // The seed has no estimate row for 2211, so the 647.00 can come only through its link to
        // 2210.
        EXPECT_EQ(Ask("15.03.2026", "2211"), (Answer{"647.00", 1, 0})) << c.what;
    }
}

}  // namespace
}  // namespace velta::test
