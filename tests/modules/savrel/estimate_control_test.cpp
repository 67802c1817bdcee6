// The estimate control of a legal commitment's save: its KEKV lines against the organisation's
// annual estimate less what its other commitments of the year took.
#include <string>
#include <vector>

#include <memory>

#include "child_process.h"
#include "commitment_exchange.h"
#include "core/linker.h"
#include "savrel_fixture.h"

namespace velta::test {
namespace {

namespace ob = obligations;
using Texts = std::vector<std::string>;

struct LineSeed {
    const char* code;  // as the dictionary holds it
    int32_t kekv;
    int64_t sum;  // 6 decimals
    int8_t erased;
};

class EstimateControlTest : public SavrelTest {
protected:
    // Commitment 100 of organisation 5 on register day 70 (1 March 2026) in the editor, the
    // estimate control on, the organisation's estimate kept on the account.
    void Edit(int account, uint8_t language = 1) {
        StartRoutines(language);
        SeedCommitment();
        SeedEstimate(account);
        LoadCommitment();
        *Call<sr::f_Editor_>() = {};
        Call<sr::f_Cargo_>()->controlByEstimate = 1;
    }
    // KPKV 0611010 for receiver 12345: accounts 3 (fund "1"), 4 (fund "0"), 5 (fund "3" with revenue
    // code 25010100), 6 (fund "1" of a KPKV without estimate). KEKV 2210 and 2240 form one
    // shortened-KEKV group. The general fund plans 2210 at 1,500.00 in January and 1,000.00 in
    // November (2,500.00 a year), and 2240 at 2,500.00 in an estimate kept by short KEKV; the special
    // fund 2,500.00 under the revenue code and 9,000.00 under another. Taken: 1,800.00 of 2210 by commitment 101 in
    // February; not counted are commitment 102 dated after the register day and commitment 103 of another organisation.
    void SeedEstimate(int account) {
        Database().Execute(
            "INSERT INTO vwCrtSch (CrtSch_Rcd, CrtFrm_Rcd, CrtSch_CdKPKR, CrtSch_CdRecv, CrtSch_CdFND, CrtSch_ifnRCD)"
            " VALUES (3, 0, '0611010', '12345', '1', 7), (4, 0, '0611010', '12345', '0', 0),"
            " (5, 0, '0611010', '12345', '3', 7), (6, 0, '0699999', '12345', '1', 0);"
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd) VALUES (7, '25010100');"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_BSCd', '" +
            std::to_string(account) + "');");
        LoadEstimates();
        Database().Execute("UPDATE payek SET PayEK_RcdSCRK = 9 WHERE PayEK_Rcd IN (40, 41)");
        SeedEstimateHeader(1, 0);
        SeedEstimateRow(1, 40, 1, "1500");
        SeedEstimateRow(1, 40, 11, "1000");
        SeedEstimateHeader(2, 1);
        SeedEstimateRow(2, 40, 1, "2500", "25010100");
        SeedEstimateRow(2, 40, 1, "9000", "11010000");
        SeedEstimateHeader(3, 0, 1);
        SeedEstimateRow(3, 41, 1, "2500");
        SeedOther(101, Day(1, 2, 2026), 5, 1800);
        SeedOther(102, Day(2, 3, 2026), 5, 300);
        SeedOther(103, Day(1, 2, 2026), 6, 500);
    }
    // Another commitment with one line of KEKV 2210.
    void SeedOther(int32_t rcd, uint16_t date, int16_t organisation, int64_t sum) {
        ob::g_rubRec = {};
        ob::g_rubRec.rcd = rcd;
        ob::g_rubRec.rcdOu = organisation;
        ob::g_rubRec.dtRub = date;
        ASSERT_EQ(Service().Insert(&ob::g_rubRecTable), 1);
        ob::g_rubKekv = {};
        ob::g_rubKekv.rcd = rcd * 10;
        ob::g_rubKekv.recRcd = rcd;
        ob::g_rubKekv.kekRcd = 40;
        ob::g_rubKekv.kekSm = sum * kMicro;
        ob::g_rubKekv.rcdOu = organisation;
        ASSERT_EQ(Service().Insert(&ob::g_rubKekvTable), 1);
    }
    // The editor's lines in place of the loaded ones.
    void SetLines(const std::vector<LineSeed>& lines) {
        Service().DeleteAll(State().lines);
        for (const LineSeed& seed : lines) {
            *State().line = {};
            std::snprintf(State().line->cd, sizeof State().line->cd, "%s", seed.code);
            State().line->kekRcd = seed.kekv;
            State().line->sm = seed.sum;
            State().line->eraseFlg = seed.erased;
            ASSERT_EQ(Service().Insert(State().lines), 1);
        }
    }
};

const LineSeed k2210(int64_t sum) { return {" 2210", 40, sum, 0}; }
const LineSeed k2240(int64_t sum) { return {"2240", 41, sum, 0}; }

std::string Asked(int fund, const char* revenue, const char* kekv = "2210") {
    return std::string("Molvex.KshSumYearOnParams_(\"01.03.2026\", \"0611010\", \"") + kekv + "\", 12345, " +
           std::to_string(fund) + ", 1, \"" + revenue + "\")";
}

const std::string kShortfall =
    "Сохранение невозможно. | КЭКР 2210 сумма остатка сметных назначений \r\nменьше суммы текущего обязательства! "
    "\r\nСумма сметы ( 2 500.00 ) < 2 500.01(Сумма взятых юр. обязательств ( 1 800.00 ) \r\n+ сумма текущего "
    "обязательства ( 700.01 ) )\r\nСохранение невозможно!";

TEST_F(EstimateControlTest, ALineMayUseTheRestOfTheYearsEstimateButNotACentMore) {
    constexpr int64_t k700 = 700 * kMicro;
    struct Case {
        const char* name;
        int account;
        std::vector<LineSeed> lines;
        uint8_t language;
        int result;
        Texts boxes;
        Texts asked;  // Molvex's calls
    };
    const Case cases[] = {
        {"the rest used exactly", 3, {k2210(k700)}, 1, 1, {}, {Asked(0, "")}},
        {"a cent more", 3, {k2210(k700 + 10000)}, 1, 0, {kShortfall}, {Asked(0, "")}},
        {"a cent more, in Ukrainian",
         3,
         {k2210(k700 + 10000)},
         2,
         0,
         {"Збереження неможливе. | КЕКВ 2210 сума залишку кошторисних призначень \r\nменьша за суму поточного "
          "зобов'язання! \r\nСума кошторису ( 2 500.00 ) < 2 500.01(Сума взятих юр. зобов'язань ( 1 800.00 ) \r\n+ "
          "сума поточного зобов'язання ( 700.01 ) )\r\nЗбереження неможливе!"},
         {Asked(0, "")}},
        {"no estimate found",
         6,
         {k2210(kMicro)},
         1,
         0,
         {"Сохранение невозможно. | Не найдена смета по КПК и фонду на 2026 год!"},
         {"Molvex.KshSumYearOnParams_(\"01.03.2026\", \"0699999\", \"2210\", 12345, 0, 1, \"\")"}},
        {"no estimate found, in Ukrainian",
         6,
         {k2210(kMicro)},
         2,
         0,
         {"Сохранение невозможно. | Не знайдений кошторис по КПКВ і фонду на 2026 рік!"},
         {"Molvex.KshSumYearOnParams_(\"01.03.2026\", \"0699999\", \"2210\", 12345, 0, 1, \"\")"}},
        {"fund 0 is not checked", 4, {k2210(9999 * kMicro)}, 1, 1, {}, {}},
        {"a special fund is asked with its revenue code", 5, {k2210(k700)}, 1, 1, {}, {Asked(1, "25010100")}},
        {"a special fund counts only its revenue code",
         5,
         {k2210(k700 + 10000)},
         1,
         0,
         {kShortfall},
         {Asked(1, "25010100")}},
        {"an erased line is left out", 3, {k2210(k700), {"2240", 41, 9999 * kMicro, 1}}, 1, 1, {}, {Asked(0, "")}},
        // 2240's estimate is kept by short KEKV: taken is its group's, 2210's 1,800.00, and so are the
        // lines but the erased one.
        {"a parent group counts its siblings",
         3,
         {k2240(k700 + 10000)},
         1,
         0,
         {"Сохранение невозможно. | КЭКР 2240 сумма остатка сметных назначений \r\nменьше суммы текущего "
          "обязательства! \r\nСумма сметы ( 2 500.00 ) < 2 500.01(Сумма взятых юр. обязательств ( 1 800.00 ) \r\n+ "
          "сумма текущего обязательства ( 700.01 ) )\r\nСохранение невозможно!"},
         {Asked(0, "", "2240")}},
        {"a parent group leaves its erased lines out",
         3,
         {k2240(k700), {" 2210", 40, 500 * kMicro, 1}},
         1,
         1,
         {},
         {Asked(0, "", "2240")}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        Edit(test.account, test.language);
        SetLines(test.lines);
        Host().transcript().Clear();

        EXPECT_EQ(Call<sr::f_Save_>(), test.result);
        EXPECT_EQ(BoxTexts(), test.boxes);
        EXPECT_EQ(CallsOf("Molvex."), test.asked);
        if (test.result == 0) {
            EXPECT_EQ(Rows("SELECT RubKEK_Rcd FROM RubKEKV WHERE RubKEK_RecRcd = 100 ORDER BY 1", 1),
                      (Texts{"900", "901"}));
        }
    }
}

// An organisation without estimate parameters is not checked, also not against the codes that the
// check read before for another organisation.
TEST_F(EstimateControlTest, AnOrganisationWithoutEstimateParametersIsNotChecked) {
    Edit(3);
    SetLines({k2210(9999 * kMicro)});
    ASSERT_EQ(Call<sr::f_Save_>(), 0);
    Database().Execute("DELETE FROM SOuParam");
    Host().transcript().Clear();

    EXPECT_EQ(Call<sr::f_Save_>(), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(CallsOf("Molvex.").empty());
}

// Two stations race to save 600.00 of KEKV 2210 each, commitments 100 and 104 of the organisation,
// against the rest of 700.00.
template <class Decl>
typename Decl::Signature* Procedure(host::Host& host) {
    return reinterpret_cast<typename Decl::Signature*>(host.linker().Find("TestSavrelRoutines", Decl::kName));
}

// Each round: load the commitment with one line of 600.00, meet the other station, save and answer
// the save's result; 0 ends the station.
int Station(host::HostConfig config, int32_t commitment, const storage::testing::Channel& parent) {
    parent.Receive();  // seeded
    host::Host host(config);
    standins::RegisterNeighbours(host);
    if (host.loader().Load("TestSavrelRoutines") != 1 || host.loader().Load("Molvex") != 1) return 1;
    host::BaseServiceObject& service = host.platform().baseService();
    SavrelState& state = *Procedure<sr::f_State_>(host)();
    // The analytic breakdown the editor's run keeps, which the save stores.
    if (service.OpenEx(&ob::g_tFinAnlTable, 2) != 1) return 4;
    while (parent.Receive() != 0) {
        state.rubD->rcd = 70;
        service.SelectIndex(state.rubDTable, 2);
        state.rubRec->rcd = commitment;
        service.SelectIndex(state.rubRecTable, 2);
        if (service.GetKey(state.rubDTable) != 1 || service.GetKey(state.rubRecTable) != 1) return 2;
        Procedure<sr::f_Exchange_>(host)(ob::kExchangeDocument, ob::kExchangeLoad);
        service.DeleteAll(state.lines);
        *state.line = {};
        std::snprintf(state.line->cd, sizeof state.line->cd, " 2210");
        state.line->kekRcd = 40;
        state.line->sm = 600 * kMicro;
        if (service.Insert(state.lines) != 1) return 3;
        *Procedure<sr::f_Editor_>(host)() = {};
        Procedure<sr::f_Cargo_>(host)()->controlByEstimate = 1;
        parent.Send(-1);
        parent.Receive();
        parent.Send(Procedure<sr::f_Save_>(host)());
    }
    return 0;
}

TEST_F(EstimateControlTest, TwoStationsSavingAtOnceNeverExceedTheEstimate) {
    host::HostConfig config = TestConfig();
    config.developer = true;
    std::vector<std::unique_ptr<storage::testing::ChildProcess>> stations;
    for (const auto& [station, record] : {std::pair{2u, 100}, std::pair{3u, 104}}) {
        config.station = station;
        const int commitment = record;
        stations.push_back(std::make_unique<storage::testing::ChildProcess>(
            [config, commitment](const storage::testing::Channel& parent) {
                return Station(config, commitment, parent);
            }));
    }
    StartRoutines();
    SeedCommitment();
    SeedEstimate(3);
    SeedOther(104, Day(1, 3, 2026), 5, 0);
    for (auto& station : stations) station->channel().Send(1);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Database().Execute("DELETE FROM RubKEKV WHERE RubKEK_RecRcd IN (100, 104)");
        EXPECT_EQ(storage::testing::RaceStations(stations), 1);
        EXPECT_EQ(Rows("SELECT total(RubKEK_KEKSm) FROM RubKEKV WHERE RubKEK_RecRcd IN (100, 104)", 1),
                  Texts{"600.00"});
    }
    for (auto& station : stations) {
        station->channel().Send(0);
        EXPECT_EQ(station->Wait(), 0);
    }
}

}  // namespace
}  // namespace velta::test
