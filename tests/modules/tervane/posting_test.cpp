// Posting of estimate and change-certificate rows through PELDOR: the rows a run takes and leaves,
// their postings, parameter blocks and ledger rows, the storage place, a user break, posting under
// each organisation's site, the recall and the row posted in the postings editor.
#include <cstdio>
#include <string>
#include <vector>

#include "lantem/typical_operations.h"
#include "maltorn/boxes.h"
#include "network_tables.h"
#include "organisation_network/exports.h"
#include "peldor/postings.h"
#include "storage/table_schema.h"
#include "tervane_fixture.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace m = decl::maltorn;

constexpr int32_t kEstimate = 900;
constexpr int32_t kCertificate = 700;
constexpr int32_t kEstimatePlace = 40;
constexpr int32_t kChangePlace = 60;
constexpr uint32_t kUserSite = 3;

uint8_t SiteSrk(int32_t site) { return site == 1 ? 2 : 0; }

class PostingTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        storage::EnsureTable(Database(), "main", storage::SchemaOf(network::g_kshOrgTable));
        Host().linker().HostModule("Molvex").Add<decl::molvex::KshGetRMByCdSte_, &SiteSrk>();
        Host().systemInfo().site = kUserSite;
        // Organisation 7 belongs to site 1, 8 to site 5. Estimate rows: A (1) of 7, B (2) of 8,
        // posted before, C (3) all zero; certificate row 51 of 7.
        Database().Execute(
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd) VALUES (1, 'S01'), (3, 'S03'), (5, 'S05');"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_SRK, KshOrg_KRK, KshOrg_CdSte) VALUES"
            " (7, '11111111', 'Школа', 2, 120, 1), (8, '22222222', 'Сад', 3, 121, 5);"
            "INSERT INTO PayEK (PayEK_Rcd, PayEK_CdF) VALUES (21, '2111'), (22, '2112');"
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_BCd) VALUES (11, '0611010', 0);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_Bjt, Tervane_Detail, Tervane_Nm) VALUES"
            " (900, 2026, 1, 1, 'Смета школы');"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_SumY) VALUES (1, 900, 120, 21, 11, 7, 0, 10, 100),"
            " (2, 900, 120, 21, 11, 8, 0, 0, 50), (3, 900, 120, 22, 11, 7, 0, 0, 0);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_SprType, KshChng_Portion, KshChng_Dt) VALUES"
            " (700, 900, 1, '12', '2026-03-05');"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KRK, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
            " ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_SumY) VALUES (51, 700, 120, 21, 11, 7, 0, 30)");
        TervaneState& state = State();
        state.values->myNetCd = 120;
        state.header->rcd = kEstimate;
        state.header->year = 2026;
        std::snprintf(state.header->nm, sizeof state.header->nm, "%s", "Смета школы");
        state.certificate->rcd = kCertificate;
        state.certificate->sprType = 1;
        std::snprintf(state.certificate->portion, sizeof state.certificate->portion, "%s", "12");
        state.certificate->dt = values::MakeDate(5, 3, 2026);
        const std::vector<std::string> fields = {"KSH_SUMY",   "KSH_SUM1",  "KSH_ORGNM",
                                                 "KSH_ORGSTE", "KSH_CDSTE", "KSH_SRK"};
        Postings().generation().SetTemplate(kEstimatePlace, fields);
        Postings().generation().SetTemplate(kChangePlace, fields);
        Postings().SetDocState(338, kEstimate, 2, 2);
        Database().Execute(
            "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte, Prw_Sm, Prw_Note) VALUES"
            " (338, 900, 2, 0, 5, 50, 'KSH_SUMY')");
    }
    host::Postings& Postings() { return Host().postings(); }
    void Answer(std::initializer_list<int> answers) {
        for (int answer : answers) Host().boxes().PushAnswer(answer);
    }
    std::vector<std::string> Ledger() {
        return Rows(
            "SELECT Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_CdSte, Prw_Sm, Prw_Note FROM SrdPrw ORDER BY Srd_CdDoc,"
            " Srd_Cdopr, bookmark",
            6);
    }
    // The block's kind, row, record and operation.
    static std::string Block(const PostingParams& block) {
        const int kind = block.docCode, row = block.row, record = block.record, operation = block.operation;
        return std::to_string(kind) + "/" + std::to_string(row) + "/" + std::to_string(record) + "/" +
               std::to_string(operation);
    }
    std::vector<std::string> States(uint16_t kind, int32_t record, std::initializer_list<int32_t> rows) {
        std::vector<std::string> states;
        for (int32_t row : rows)
            states.push_back(std::to_string(row) + ":" + std::to_string(Postings().DocState(kind, record, row)));
        return states;
    }
};

TEST_F(PostingTest, PostsTheRowsNotPostedThatHaveSums) {
    host::AddStoragePlace(2, 39, 0);
    host::AddStoragePlace(2, kEstimatePlace, 0x10);
    Answer({m::kAnswerYes});
    EXPECT_EQ(Call<routines::f_PostRows_>(uint8_t{0}, uint8_t{1}), 0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Проведение в главную книгу | Провести все строки документа в главную книгу?",
                                        "Проведение в главную книгу | Операция завершена."}));
    EXPECT_EQ(States(338, kEstimate, {1, 2, 3}), (std::vector<std::string>{"1:2", "2:2", "3:0"}));
    EXPECT_EQ(Ledger(), (std::vector<std::string>{"338|900|1|3|100.00|KSH_SUMY", "338|900|1|3|10.00|KSH_SUM1",
                                                  "338|900|2|5|50.00|KSH_SUMY"}));
    ASSERT_EQ(Postings().generation().Sets(338, 1).size(), 1u);
    EXPECT_EQ(Postings().generation().Sets(338, 1).front().fields,
              (std::vector<std::string>{"KSH_SUMY=100.000000", "KSH_SUM1=10.000000", "KSH_ORGNM=Школа",
                                        "KSH_ORGSTE=S01", "KSH_CDSTE=S03", "KSH_SRK=0"}));
    EXPECT_TRUE(Postings().generation().Sets(338, 2).empty());
    const auto& saved = Postings().savedParams();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(Block(saved->record), "338/1/900/40");
    EXPECT_EQ(saved->sumField, "pSumDoc");
    EXPECT_EQ(saved->sum, 110'000'000);
    EXPECT_EQ(saved->regNum, "");
    EXPECT_EQ(State().values->kekv, 0);
}

}  // namespace
}  // namespace velta::test
