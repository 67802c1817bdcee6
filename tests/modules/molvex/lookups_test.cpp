// The network lookups other modules call by name, over a small network: site 3 with an accepted
// organisation (degree 2, net code 120) and a pending-only addition (degree 1, net code 140,
// opened on 2 January 2026); the enterprise card's organisation for single-site mode.
#include <string>
#include <vector>

#include "molvex_fixture.h"
#include "organisation_network/exports.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace molvex = decl::molvex;

// The test network is built in an order that matters: Start creates the host and its tables, then
// the multi-site flag is set, then the rows go in. The pending addition has its own helper, so
// that a test can delete it and put it back.
class MolvexLookupsTest : public MolvexTest {
protected:
    void SetUp() override {
        Start();
        Host().systemInfo().multiSite = 1;
        // Site 3 and organisation 1 share the code 11111111, and the enterprise card shares
        // 22222222 with organisation 5. Organisation 5 names site 9, for which there is no Dalpin
        // row. The end date 1876-12-31 means no end: rows that carry it are expected to count as
        // open in 2026.
        Execute(
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_EDR, Dalpin_Lev) VALUES (3, 'S3', '11111111', 2);"
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '22222222');"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_SRK, KshOrg_KRK, KshOrg_DtBeg,"
            " KshOrg_DtEnd, KshOrg_CdSte) VALUES (1, 120, '11111111', 2, '000450', '2020-01-01', '1876-12-31', 3),"
            " (5, 300, '22222222', 1, '000900', '2020-01-01', '1876-12-31', 9)");
        SetUpAddition();
    }
    // The addition has the code and site of organisation 1 but degree 1 instead of 2, so it wins
    // wherever its opening date lets it count.
    void SetUpAddition() {
        Execute(
            "INSERT INTO KshOrgEdt (OrgEdt_Rcd, OrgEdt_KPOL, OrgEdt_EDRPOU, OrgEdt_SRK, OrgEdt_KRK, OrgEdt_DtBeg,"
            " OrgEdt_DtEnd, OrgEdt_CdSte, OrgEdt_Oper) VALUES (2, 140, '11111111', 1, '000460', '2026-01-02',"
            " '1876-12-31', 3, 1)");
    }
};

TEST_F(MolvexLookupsTest, TheSitesOrganisationByDegreeYearAndMode) {
    // `anyDay` matters only with a year: 1 accepts an organisation open on some day of it, 0 wants
    // it open for the whole year. `topLevel` is the KshOrg_KRK or OrgEdt_KRK text as a number, so
    // '000450' is expected as 450.
    struct Case {
        const char* what;
        uint32_t multiSite;
        bool withAddition;
        int32_t site;
        int16_t year;
        uint8_t anyDay;
        int32_t netCode;
        int32_t topLevel;
    };
    // The fourth row shows the date rule: the addition opens on 2026-01-02 and misses 1 January,
    // so with `anyDay` 0 the answer falls back to organisation 1, net code 120 and top level 450.
    // With `anyDay` 1 the same year gives 140 and 460. A site without an organisation gives 0 for
    // both.
    const Case cases[] = {
        {"the pending addition has the lower degree", 1, true, 3, 0, 0, 140, 460},
        {"without it the accepted organisation", 1, false, 3, 0, 0, 120, 450},
        {"opened on 2 January: open at some day of the year", 1, true, 3, 2026, 1, 140, 460},
        {"opened on 2 January: not open the whole year", 1, true, 3, 2026, 0, 120, 450},
        {"year 0 ignores the flag and the dates", 1, true, 3, 0, 1, 140, 460},
        {"not yet open in 2025", 1, true, 3, 2025, 1, 120, 450},
        {"another site has no organisation", 1, true, 4, 0, 0, 0, 0},
        {"single site: the enterprise card whatever the site", 0, true, 4, 0, 0, 300, 900},
        {"single site with a year", 0, true, 3, 2026, 0, 300, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode is set anew for each row, because the last two rows switch it to single-site.
        Host().systemInfo().multiSite = c.multiSite;
        if (!c.withAddition) Execute("DELETE FROM KshOrgEdt");
        // This lookup takes only a site, so it can be compared only where the row asks for no year
        // and no flag. That holds for four rows, two for site 3 and two for site 4.
        if (c.year == 0 && c.anyDay == 0) {
            EXPECT_EQ(Call<molvex::KshGetNetCdByCdSte_>(c.site), c.netCode);
        }
        EXPECT_EQ(Call<molvex::KshGetNetCdByCdSteAndYear_>(c.site, c.year, c.anyDay), c.netCode);
        EXPECT_EQ(Call<molvex::KshGetNetCdByCdSteAndYearTopLevel_>(c.site, c.year, c.anyDay), c.topLevel);
        // The addition goes back in for the rows that follow; otherwise the third row would find
        // 120 instead of 140.
        if (!c.withAddition) SetUpAddition();
    }
}

// Site 3 has both an accepted organisation of degree 2 and a pending one of degree 1, so the
// answer 2 shows that this lookup, unlike the net code lookups above, passes over the pending row.
// Net code 140 exists only as a pending row and gives 0, the same answer as for an unknown code or
// site.
TEST_F(MolvexLookupsTest, LevelDegreeAndRecordOfAcceptedOrganisations) {
    EXPECT_EQ(Call<molvex::KshGetLevByNetCd_>(120), 2);
    EXPECT_EQ(Call<molvex::KshGetLevByNetCd_>(140), 0) << "pending organisations have no level";
    EXPECT_EQ(Call<molvex::KshGetRMByCdSte_>(3), 2) << "only accepted organisations count";
    EXPECT_EQ(Call<molvex::KshGetRMByCdSte_>(9), 0) << "no site row for the enterprise card's organisation";
    EXPECT_EQ(Call<molvex::KshGetOrgRcd_>("11111111"), 1);
    EXPECT_EQ(Call<molvex::KshGetOrgRcd_>("33333333"), 0);
}

// Row 1 is the one to be removed. Row 2 has the same station but another part and IDKls, and row 3
// has the part and IDKls of row 1 but station 2, so each survivor guards one side of the delete
// condition.
TEST_F(MolvexLookupsTest, FillingTheListOnlyEmptiesTheStationsOrganisations) {
    // Both flag values must leave the same rows.
    for (uint8_t flag : {1, 0}) {
        SCOPED_TRACE(static_cast<int>(flag));
        // The table is emptied first because rows 2 and 3 survive the first pass and would still
        // be there in the second.
        Execute(
            "DELETE FROM KshTmpS; INSERT INTO KshTmpS (KshTmpS_Rcd, KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls)"
            " VALUES (1, 1, 20, 1), (2, 1, 2, 8), (3, 2, 20, 1)");
        Call<molvex::fillKshTmpS_>(flag);
        EXPECT_EQ(Rows("SELECT KshTmpS_Rcd FROM KshTmpS ORDER BY KshTmpS_Rcd", 1),
                  (std::vector<std::string>{"2", "3"}));
    }
}

TEST_F(MolvexLookupsTest, DeletingTheFlowLinksAnswersOneAlsoWithoutALink) {
    Execute(
        "INSERT INTO KshDistrInFlow (FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd) VALUES (1, 10, 77),"
        " (2, 11, 77), (3, 10, 78)");
    // Links 1 and 2 belong to flow 77 and go. Link 3 stays although it shares distribution detail
    // 10 with link 1, so the flow alone decides.
    EXPECT_EQ(Call<molvex::DeleteFromKshDistrInFlow_>(77), 1);
    EXPECT_EQ(Rows("SELECT FlwDstr_Rcd FROM KshDistrInFlow", 1), std::vector<std::string>{"3"});
    // Nothing is left for flow 77 now, and the answer is still 1, so a caller can't read it as a
    // sign that a link was deleted.
    EXPECT_EQ(Call<molvex::DeleteFromKshDistrInFlow_>(77), 1);
}

}  // namespace
}  // namespace velta::test

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

class MolvexRoutinesTest : public MolvexTest {
protected:
    // The tables are created before the module is loaded. The ASSERT comes last and stops a test
    // whose module didn't load, since GoogleTest skips the body after a fatal failure in SetUp.
    void SetUp() override {
        StartHost();
        storage::CreateSchemaTables(Database(), Host().config().resourceDir / "schema");
        ASSERT_EQ(Host().loader().Load("TestMolvexRoutines"), 1);
    }
};

// The distribution's estimate: a plan of its year, fund and budget with the firm's detail kind,
// the main plan before the original one; none found is told.
TEST_F(MolvexRoutinesTest, TheDistributionsEstimatePrefersTheMainPlan) {
    // Plans 10 and 11 differ only in the main and original flags. Plan 12 differs from 13 in view
    // and detail kind, and plan 14 has neither flag and is the only one of budget 2, so each can
    // be picked or refused for one reason.
    Execute(
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond, Tervane_Bjt,"
        " Tervane_GlPlan, Tervane_OrPlan) VALUES (10, 2026, 0, 0, 0, 1, 0, 1), (11, 2026, 0, 0, 0, 1, 1, 0),"
        " (12, 2026, 0, 1, 1, 1, 1, 0), (13, 2026, 1, 0, 1, 1, 1, 0), (14, 2026, 0, 0, 1, 2, 0, 0)");
    struct Case {
        const char* what;
        const char* detailSetting;
        int16_t year;
        int8_t fund;
        int8_t budget;
        int32_t estimate;
    };
    // With fund 1 and budget 1, plan 12 falls out by its view and plan 13 by its detail kind 1, as
    // a missing setting counts as kind 0. The setting "1" makes plan 13 match.
    const Case cases[] = {
        {"the main plan before the original one", nullptr, 2026, 0, 1, 11},
        {"another year", nullptr, 2025, 0, 1, 0},
        {"a plan of use is not read; the detail kind must match", nullptr, 2026, 1, 1, 0},
        {"the annual kind from the firm's setting", "1", 2026, 1, 1, 13},
        {"no plan flag", nullptr, 2026, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting of an earlier case would change which detail kind matches, so each case
        // starts without one.
        Execute("DELETE FROM CrtParm");
        if (c.detailSetting != nullptr)
            Execute(std::string("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('sUnoOp_DatSmR', '") +
                    c.detailSetting + "')");
        Host().transcript().Clear();
        // -1 is neither a plan's record nor the 0 expected when none is found, so a call that
        // leaves the output unwritten fails the comparison below.
        int32_t estimate = -1;
        EXPECT_EQ(Call<routines::f_FindDistrEstimate_>(c.year, c.fund, c.budget, &estimate), c.estimate != 0);
        EXPECT_EQ(estimate, c.estimate);
        // The message is expected exactly when no plan is found; a found plan must show no box at
        // all.
        const std::vector<std::string> told =
            c.estimate != 0 ? std::vector<std::string>{}
                            : std::vector<std::string>{"Внимание | Смета с такими реквизитами не найдена!"};
        std::vector<std::string> boxes;
        for (const auto& box : Boxes()) boxes.push_back(box.title + " | " + box.text);
        EXPECT_EQ(boxes, told);
    }
}

}  // namespace
}  // namespace velta::test
