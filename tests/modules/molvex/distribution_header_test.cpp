// The distribution header form: the number proposed by the numbering and given back when the form
// is cancelled, the budget kind of the network settings, the fields that may change, the refused
// duplicate number, the paid mark and the audit records.
#include <cstring>
#include <string>
#include <vector>

#include "core/linker.h"
#include "kavune/window_library.h"
#include "molvex_fixture.h"
#include "routines_exports.h"
#include "values/dates.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/numbering.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

constexpr uint16_t kHandle = 7;
constexpr int32_t kOwnNetCode = 63;

// MALTORN's and BRISEL's numbering as recording doubles: handle 7 is numbered, its next number 15.
std::vector<std::string> g_numbering;
uint32_t g_rights;
int OpenNumbering(uint16_t* handle, TableDescr*, int, int, MeroFD*, MeroFD*, MeroFD*, uint16_t*, int, uint32_t,
                  uint32_t, MeroBFrame*, uint8_t isNew, uint16_t*) {
    *handle = kHandle;
    g_numbering.push_back("open " + std::to_string(isNew));
    return 1;
}
int EndNumbering(int giveBack) {
    g_numbering.push_back("end " + std::to_string(giveBack));
    return 1;
}
int IsNumerable(uint16_t handle) { return handle == kHandle ? 1 : 0; }
int64_t NextNumber(MeroFD* number, uint16_t, uint16_t, TableDescr*, int, int, MeroFD*, const char*, int) {
    std::strcpy(static_cast<char*>(number->storage), "15");
    return 905;
}
uint32_t Rights(int, int, void*, uint32_t, int32_t) { return g_rights; }

// Headers 1 ("12", its one row paid) and 2 ("13") of the own net code on 10 March 2026; the network
// settings make new headers local-budget ones.
class DistributionHeaderTest : public RoutinesTest {
protected:
    void SetUp() override {
        RoutinesTest::SetUp();
        g_numbering.clear();
        g_rights = 0;
        host::ProcedureTable& maltorn = Host().linker().HostModule("MALTORN");
        maltorn.Replace<decl::maltorn::s_InitNmrBos_>(OpenNumbering);
        maltorn.Replace<decl::maltorn::s_TermNmrBos_>(EndNumbering);
        host::ProcedureTable& brisel = Host().linker().HostModule("BRISEL");
        brisel.Replace<decl::brisel::s_IsDocNumerable_>(IsNumerable);
        brisel.Replace<decl::brisel::s_GetDocNumberPrm_>(NextNumber);
        Host().linker().HostModule("HOLVEN").Replace<decl::holven::f_GetAccessObjectAdv_>(Rights);
        Execute(
            "INSERT INTO KshNst (KshNst_OrgFlg, KshNst_KshFlg, KshNst_DisFlg) VALUES (1, 0, 0);"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_KRK) VALUES (1, '12', '2026-03-10', 63),"
            " (2, '13', '2026-03-10', 63);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_Sum) VALUES (11, 1, 100);"
            "INSERT INTO KshDistrInFlow (FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd) VALUES (1, 11, 700)");
    }
    network::DistrRecord Stored(int32_t rcd, const char* number) {
        network::DistrRecord header{};
        header.rcd = rcd;
        std::strcpy(header.num, number);
        header.dt = values::MakeDate(10, 3, 2026);
        header.krk = kOwnNetCode;
        header.bjt = 1;
        return header;
    }
    std::vector<std::string> Audit() {
        std::vector<std::string> records;
        for (const auto& record : Host().windowLibrary().protocol())
            records.push_back(std::to_string(record.action) + " " + std::to_string(record.docType) + " " +
                              std::to_string(record.record) + " " + record.text);
        return records;
    }
};

TEST_F(DistributionHeaderTest, ANewHeaderTakesItsNumberAndTheSettingsBudgetAndGivesTheNumberBackOnCancel) {
    g_rights = 4;
    network::DistrRecord header{};
    Script().Expect("state", "enabled").Expect("fund", "enabled").Expect("type", "disabled").Press(kEventOk);
    EXPECT_EQ(Call<routines::f_RunDistrHeader_>(true, &header, kOwnNetCode), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_STREQ(header.num, "15");
    EXPECT_EQ(header.rcdNmr, 905);
    EXPECT_EQ(header.bjt, 2);
    EXPECT_EQ(header.type, 2);
    EXPECT_EQ(header.krk, kOwnNetCode);
    EXPECT_STREQ(Call<routines::f_DistrStateText_>(), "");

    header = {};
    Script().Press(kEventCancel);
    EXPECT_EQ(Call<routines::f_RunDistrHeader_>(true, &header, kOwnNetCode), kEventCancel);
    EXPECT_EQ(g_numbering, (std::vector<std::string>{"open 1", "end 0", "open 1", "end 1"}));
    EXPECT_TRUE(Audit().empty()) << "an unchanged header writes no record at OK";
}

TEST_F(DistributionHeaderTest, AnEditedHeaderLocksItsKindsAndRefusesADuplicateNumberAtOk) {
    const struct {
        uint8_t language;
        const char* box;
    } cases[] = {{1, "Внимание! | Уже существует!"}, {2, "Увага! | Вже існує!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Host().systemInfo().language = c.language;
        const size_t shown = BoxTexts().size();
        network::DistrRecord header = Stored(2, "13");
        Script()
            .Expect("fund", "disabled")
            .Expect("budget", "disabled")
            .Expect("funds-kind", "disabled")
            .Expect("state", "disabled")
            .Type("number", "012")
            .Press(kEventOk)
            .Type("number", "14")
            .Press(kEventOk);
        EXPECT_EQ(Call<routines::f_RunDistrHeader_>(false, &header, kOwnNetCode), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_STREQ(header.num, "14");
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(shown), boxes.end()),
                  std::vector<std::string>{c.box});
    }
    EXPECT_EQ(Audit(), (std::vector<std::string>{"31 730 2 14 от 10.03.2026", "31 730 2 14 от 10.03.2026"}));
}

TEST_F(DistributionHeaderTest, APaidHeaderShowsItsMarkWithTheStateLocked) {
    g_rights = 4;
    const struct {
        uint8_t language;
        const char* mark;
    } cases[] = {{1, "Оплачено"}, {2, "Сплачено"}, {3, "Сплачено"}};
    for (const auto& c : cases) {
        Host().systemInfo().language = c.language;
        network::DistrRecord header = Stored(1, "12");
        Script().Expect("state", "disabled").Press(kEventOk);
        EXPECT_EQ(Call<routines::f_RunDistrHeader_>(false, &header, kOwnNetCode), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_STREQ(Call<routines::f_DistrStateText_>(), c.mark);
    }
}

}  // namespace
}  // namespace velta::test
