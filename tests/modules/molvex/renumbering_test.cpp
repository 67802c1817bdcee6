// A pending edit changing an organisation's net code renumbers the documents of the year it
// opened in the six estimate and distribution tables; other years keep the old code. The network
// export form's caption is that of the export, in the user's language.
#include <string>
#include <vector>

#include "molvex_fixture.h"
#include "routines_exports.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

// Every table starts with two rows of code 120, record 1 belonging to 2025 and record 2 to 2026,
// so a renumbering that ignores the year shows at once.
class RenumberingTest : public MolvexTest {
protected:
    void SetUp() override {
        StartRoutines();
        // KshDet, KshChngDet and KshDstrDet are given no date of their own; their year is that of
        // the header they point to. The dates 2025-01-01, 2025-12-31 and 2026-01-01 test both ends
        // of the opening year.
        Execute(
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_DtBeg) VALUES (1, 120, '2025-03-15');"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_KRK) VALUES (1, 2025, 120), (2, 2026, 120);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK) VALUES (1, 1, 120), (2, 2, 120);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_Dt, KshChng_KRK) VALUES (1, '2025-12-31', 120),"
            " (2, '2026-01-01', 120);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KRK) VALUES (1, 1, 120), (2, 2, 120);"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Dt, Distr_KRK) VALUES (1, '2025-01-01', 120), (2, '2026-06-01', "
            "120);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KRK) VALUES (1, 1, 120), (2, 2, 120)");
    }
    // The table name is selected as a literal so that rows of different tables can be told apart,
    // and the ordering is needed because UNION ALL promises none.
    std::vector<std::string> Codes() {
        return Rows(
            "SELECT 'Tervane', Tervane_Rcd, Tervane_KRK FROM Tervane UNION ALL SELECT 'KshDet', KshDet_Rcd, KshDet_KRK"
            " FROM KshDet UNION ALL SELECT 'KshChanges', KshChng_Rcd, KshChng_KRK FROM KshChanges UNION ALL SELECT"
            " 'KshChngDet', ChngDet_Rcd, ChngDet_KRK FROM KshChngDet UNION ALL SELECT 'KshDistr', Distr_Rcd, Distr_KRK"
            " FROM KshDistr UNION ALL SELECT 'KshDstrDet', DstrDet_Rcd, DstrDet_KRK FROM KshDstrDet ORDER BY 1, 2",
            3);
    }
};

TEST_F(RenumberingTest, TheOpeningYearsDocumentsFollowTheNewCode) {
    // Organisation 1 opened on 2025-03-15. The whole of 2025 counts, so even the distribution of
    // 2025-01-01, before the opening day, gets 121.
    Call<routines::f_RenumberNetCode_>(int32_t{1}, int32_t{121});
    EXPECT_EQ(Codes(),
              (std::vector<std::string>{"KshChanges|1|121", "KshChanges|2|120", "KshChngDet|1|121", "KshChngDet|2|120",
                                        "KshDet|1|121", "KshDet|2|120", "KshDistr|1|121", "KshDistr|2|120",
                                        "KshDstrDet|1|121", "KshDstrDet|2|120", "Tervane|1|121", "Tervane|2|120"}));
    // Organisation 2 has no KshOrg row, hence no opening year to select documents by. Code 500
    // occurs nowhere else, so a single hit would betray a change.
    Call<routines::f_RenumberNetCode_>(int32_t{2}, int32_t{500});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Tervane WHERE Tervane_KRK = 500", 1), std::vector<std::string>{"0"})
        << "an organisation without its accepted row renumbers nothing";
    EXPECT_EQ(Boxes().size(), 0u);
}

using ExportFormTest = RoutinesTest;

TEST_F(ExportFormTest, TheCaptionNamesTheExportInTheUsersLanguage) {
    // Language 1 gives Russian captions and 2 Ukrainian; mode 1 exports organisations and 2
    // changes. For mode 3 the empty list means that the caption is not set at all.
    const struct {
        uint8_t language, mode;
        std::vector<std::string> captions;
    } cases[] = {{1, 1, {"window.SetCaption(\"Экспорт организаций\")"}},
                 {1, 2, {"window.SetCaption(\"Экспорт изменений\")"}},
                 {2, 1, {"window.SetCaption(\"Експорт установ\")"}},
                 {2, 2, {"window.SetCaption(\"Експорт змін\")"}},
                 {1, 3, {}}};
    for (const auto& c : cases) {
        // The language has to be set before the form's handler runs, and the transcript cleared so
        // that the caption of the previous case is not counted again.
        Host().systemInfo().language = c.language;
        Host().transcript().Clear();
        Call<routines::f_ExportFormOpens_>(c.mode);
        // The braces turn the uint8_t values into int, which would otherwise be printed as
        // characters in a failure message.
        EXPECT_EQ(CallsOf("window.SetCaption("), c.captions) << int{c.language} << "/" << int{c.mode};
    }
}

}  // namespace
}  // namespace velta::test
