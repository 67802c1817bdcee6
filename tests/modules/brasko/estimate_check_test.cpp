// The check of an obligation's KEKV lines against the organisation's estimate.
#include "brasko_fixture.h"

namespace velta::test {
namespace {

class EstimateCheckTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        SaveSettings({{"sRubNstRdCont", 0x11, 1}, {"sRubCtrlSumSmt", 0x11, 1}});
        Database().Execute(
            "INSERT INTO vwCrtSch (CrtSch_Rcd, CrtFrm_Rcd, CrtSch_CdKPKR, CrtSch_CdRecv, CrtSch_CdFND, CrtSch_ifnRCD)"
            " VALUES (3, 0, '0611010', '12345', '1', 0), (4, 0, '0611010', '12345', '2', 0)");
        SetEstimateAccount(3);
        // The plan of the year up to March: 700.00 in January and 300.00 in March; April's is not due.
        LoadEstimates();
        SeedEstimateHeader(1, 0);
        for (auto [month, sum] : {std::pair{1, "700"}, std::pair{3, "300"}, std::pair{4, "50"}})
            SeedEstimateRow(1, 40, month, sum);
        // Taken: 600.00 of the organisation's obligations this year before the date; not counted are
        // a later one and one of the year before.
        SeedObligation(8, Day(1, 3, 2026), 4, {{21, 40, 600 * kMicro}});
        SeedObligation(9, Day(20, 3, 2026), 5, {{22, 40, 70 * kMicro}});
        SeedObligation(10, Day(20, 12, 2025), 9, {{23, 40, 80 * kMicro}});
    }
    void SetEstimateAccount(int account) {
        Database().Execute("DELETE FROM SOuParam");
        if (account != 0)
            Database().Execute("INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_BSCd', '" +
                               std::to_string(account) + "')");
    }
    // Saves obligation 7 with one line of the sum; the answer of the editor.
    int SaveWithLine(int64_t sum) { return SaveWithLines({{20, 40, sum}}); }
    int SaveWithLines(const std::vector<KekvLineSeed>& lines) {
        Database().Execute("DELETE FROM RubFin WHERE RubFin_Rcd = 7; DELETE FROM RubFKEK WHERE RubFKEK_FinRcd = 7");
        SeedObligation(7, Day(2, 3, 2026), 4, lines);
        Host().transcript().Clear();
        Script().Press(kEventOk).Press(kEventEsc);
        const int answer = Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr);
        Script().Clear();
        return answer;
    }
};

TEST_F(EstimateCheckTest, ALineMayUseThePlanExactlyButNotACentMore) {
    EXPECT_EQ(SaveWithLine(400 * kMicro), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SaveWithLine(400 * kMicro + 10000), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Сохранение невозможно. | КЭКР 2210  сумма остатка сметных назначений \r\nменьше суммы "
                              "текущего обязательства! \r\nСумма плана ассигнований ( 1 000.00 ) < 1 000.01(Сума "
                              "взятых фин. обязательств ( 600.00 )\r\n + сумма текущего обязательства ( 400.01 ) "
                              ")\r\nСохранение невозможно!"}));
}

TEST_F(EstimateCheckTest, FundsOutsideTheCheckAndOrganisationsWithoutParametersAreAllowed) {
    const int64_t tooMuch = 5000 * kMicro;
    ASSERT_EQ(SaveWithLine(tooMuch), 0);
    SetEstimateAccount(4);  // fund "2"
    EXPECT_EQ(SaveWithLine(tooMuch), 1);
    SetEstimateAccount(3);
    ASSERT_EQ(SaveWithLine(tooMuch), 0);
    SetEstimateAccount(0);  // the codes the check read before must not stand in
    EXPECT_EQ(SaveWithLine(tooMuch), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(EstimateCheckTest, WithoutAnEstimateOfTheYearTheSaveIsRefused) {
    Database().Execute("DELETE FROM Tervane");
    EXPECT_EQ(SaveWithLine(kMicro), 0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Сохранение невозможно. | Не найдена смета по КПК и фонду на 2026 год!"}));
}

// The monthly estimate is kept by the short KEKV 2200 of 2210 and 2240: each line alone fits the
// plan, their group total does not.
TEST_F(EstimateCheckTest, AnEstimateKeptByGroupIsCheckedOnTheGroupTotal) {
    Database().Execute(
        "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd) VALUES (9, 0, '2200');"
        "UPDATE payek SET PayEK_RcdSCRK = 9 WHERE PayEK_Rcd IN (40, 41);"
        "INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('sUnoOp_DatSmP', '2');"
        "DELETE FROM Tervane; DELETE FROM KshDet");
    SeedEstimateHeader(2, 0, 1);
    SeedEstimateRow(2, 9, 1, "1050");
    EXPECT_EQ(SaveWithLines({{20, 40, 300 * kMicro}, {24, 41, 150 * kMicro}}), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SaveWithLines({{20, 40, 300 * kMicro}, {24, 41, 200 * kMicro}}), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Сохранение невозможно. | КЭКР 2210  сумма остатка сметных назначений \r\nменьше суммы "
                              "текущего обязательства! \r\nСумма плана ассигнований ( 1 050.00 ) < 1 100.00(Сума "
                              "взятых фин. обязательств ( 600.00 )\r\n + сумма текущего обязательства ( 500.00 ) "
                              ")\r\nСохранение невозможно!"}));
}

}  // namespace
}  // namespace velta::test
