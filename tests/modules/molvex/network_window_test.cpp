// Molvex's main window run as the host runs the module: the switches kept between runs, the
// environment check, the group tree under the user's rights, the organisation grid's rows, the
// menu states, the settings form, the page of the estimate module and its refresh of the grid.
#include <cstdio>
#include <string>
#include <vector>

#include "core/linker.h"
#include "core/loader.h"
#include "core/module_call.h"
#include "core/procedure_table.h"
#include "dalpin/site_dictionary.h"
#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "organisation_network/window_values.h"
#include "quentar/module_state.h"
#include "quentar/record_marks.h"
#include "routines_exports.h"
#include "system/system_layer.h"
#include "velta/abi/procs/holven.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

using network::NetworkState;

constexpr int kShowClosed = 8;
constexpr int kFollowGroup = 377;
constexpr int kSettings = 1903;
constexpr int kChooseSite = 994;

class NetworkWindowTest : public MolvexTest {
protected:
    void SetUp() override { Start(); }

    host::UiScript& Script() { return Host().windows().script(); }

    NetworkState StoredState() {
        NetworkState state{};
        host::ModuleState::LoadSaveTaskStt(0, 0, Host().systemInfo().user, Host().systemInfo().taskCode, &state,
                                           sizeof state);
        return state;
    }
    void StoreState(NetworkState state) {
        host::ModuleState::LoadSaveTaskStt(1, 0, Host().systemInfo().user, Host().systemInfo().taskCode, &state,
                                           sizeof state);
    }
    // The organisations the grid showed, by short name, one refresh after another.
    std::vector<std::string> GridNames() {
        std::vector<std::string> names;
        for (const std::string& note : NotesStartingWith("list row ")) {
            const size_t at = note.find("OrgEdt_ShNm=");
            if (at == std::string::npos) continue;
            const size_t end = note.find(" OrgEdt_KRK=", at);
            names.push_back(note.substr(at + 12, end - at - 12));
        }
        return names;
    }
    void SeedNetwork() {
        Execute(
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_KRK,"
            " KshOrg_DtBeg, KshOrg_DtEnd, KshOrg_CdSte) VALUES"
            " (1, 1, 101, '11111111', 'Школа', '0', '2020-01-01', '1876-12-31', 7),"
            " (2, 2, 102, '22222222', 'Закрытая', '0', '2020-01-01', '2025-06-30', 7),"
            " (3, 1, 103, '33333333', 'Чужая', '0', '2020-01-01', '1876-12-31', 9);"
            "INSERT INTO KshOrgEdt (OrgEdt_Rcd, OrgEdt_GrpRcd, OrgEdt_KPOL, OrgEdt_EDRPOU, OrgEdt_ShNm, OrgEdt_KRK,"
            " OrgEdt_DtBeg, OrgEdt_DtEnd, OrgEdt_CdSte, OrgEdt_Oper) VALUES"
            " (4, 1, 104, '44444444', 'Новая', '0', '2026-01-01', '1876-12-31', 7, 1)");
    }
};

TEST_F(NetworkWindowTest, TheSwitchesAndExportSettingsCarryOverToTheNextRun) {
    NetworkState state{};
    state.codePage = 0;  // read as 1
    state.bankExport = 1;
    state.selection = 77;
    StoreState(state);
    Script().Press(kShowClosed).Press(kFollowGroup).Close();
    EXPECT_EQ(RunMain("Molvex"), 1);
    NetworkState stored = StoredState();
    EXPECT_EQ(int{stored.showClosed}, 1);
    EXPECT_EQ(int{stored.followGroup}, 1);
    EXPECT_EQ(int{stored.codePage}, 1);
    EXPECT_EQ(int{stored.bankExport}, 1);
    EXPECT_EQ(int32_t{stored.selection}, 77);

    Script().Press(kShowClosed).Press(376).Close();
    RunMain("Molvex");
    stored = StoredState();
    EXPECT_EQ(int{stored.showClosed}, 0);
    EXPECT_EQ(int{stored.followGroup}, 0);
}

TEST_F(NetworkWindowTest, ARefusingEnvironmentShowsNoWindowAndStillAnswersOne) {
    Host().linker().HostModule("JORVAL").Replace<decl::jorval::f_CheckEnv_>(+[](int) { return 0; });
    EXPECT_EQ(RunMain("Molvex"), 1);
    EXPECT_TRUE(NotesStartingWith("form FIN\\wMOLVEX").empty());
}

TEST_F(NetworkWindowTest, ClosingEmptiesTheStationsOrganisationListAndDestroysTheTree) {
    Host().systemInfo().station = 3;
    Execute(
        "INSERT INTO KshTmpS (KshTmpS_Rcd, KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls) VALUES"
        " (1, 3, 20, 5), (2, 3, 2, 5), (3, 4, 20, 5)");
    Script().Close();
    RunMain("Molvex");
    EXPECT_EQ(Rows("SELECT KshTmpS_Rcd FROM KshTmpS ORDER BY KshTmpS_Rcd", 1), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(NotesStartingWith("outline VOrgGrp"), std::vector<std::string>{"outline VOrgGrp destroyed"});
}

// Group 2 is hidden from the user, so its visible sub-group 3 is not shown either; group 4 is
// visible through a role of the user in the current firm only.
TEST_F(NetworkWindowTest, TheTreeShowsTheRootOfTheLanguageAndOnlyGroupsTheUserMaySee) {
    const uint32_t user = Host().systemInfo().user;
    const uint32_t firm = Host().systemInfo().firm;
    Execute(
        "INSERT INTO KshOrgGrp (OrgGrp_Rcd, OrgGrp_UpRcd, OrgGrp_Lev, OrgGrp_Cd, OrgGrp_Nm) VALUES"
        " (1, 0, 1, '01', 'Школы'), (2, 0, 1, '02', 'Скрытая'), (3, 2, 2, '03', 'Внутри скрытой'),"
        " (4, 1, 2, '04', 'Сельские'), (5, 1, 2, '05', 'Другой фирмы');"
        "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_Role, UsrOu_CdUsr, UsrDoc_Rt) VALUES"
        " (1, 30, 0, " +
        std::to_string(user) + ", 7), (3, 30, 0, " + std::to_string(user) +
        ", 7),"
        " (4, 30, 1, 50, 1), (5, 30, 1, 60, 1), (2, 31, 0, " +
        std::to_string(user) +
        ", 7);"
        "INSERT INTO UserToRole (User_Rcd, UserRole_Rcd, UserRole_Firm) VALUES"
        " (" +
        std::to_string(user) + ", 50, " + std::to_string(firm) +
        "),"
        " (" +
        std::to_string(user) + ", 60, " + std::to_string(firm + 1) + ")");
    const struct {
        uint8_t language;
        std::vector<std::string> nodes;
    } cases[] = {
        {1, {"outline node: Все Учреждения", "outline node:   01 Школы", "outline node:     04 Сельские"}},
        {2, {"outline node: Всі Установи", "outline node:   01 Школы", "outline node:     04 Сельские"}},
    };
    for (const auto& c : cases) {
        Host().systemInfo().language = c.language;
        Host().transcript().Clear();
        Script().Close();
        RunMain("Molvex");
        EXPECT_EQ(NotesStartingWith("outline node: "), c.nodes) << int{c.language};
    }
}

// The grid shows the open organisations of every site outside multi-site mode with the pending
// addition; the closed switch adds the closed one; in multi-site mode only the site's.
TEST_F(NetworkWindowTest, TheOrganisationGridFollowsTheClosedSwitchAndTheSite) {
    SeedNetwork();
    Script().Press(kShowClosed).Close();
    RunMain("Molvex");
    EXPECT_EQ(GridNames(),
              (std::vector<std::string>{"Школа", "Чужая", "Новая", "Школа", "Закрытая", "Чужая", "Новая"}));
    Host().systemInfo().multiSite = 1;
    Host().systemInfo().site = 9;
    Host().transcript().Clear();
    Script().Close();
    RunMain("Molvex");
    EXPECT_EQ(GridNames(), std::vector<std::string>{"Чужая"});
}

// Tervane's list on page 2 is reached through its own name once Tervane is loaded; the site its user
// chooses there refreshes the organisations through the entry of the loaded Molvex.
TEST_F(NetworkWindowTest, TheEstimatePageGoesToTervaneWhoseSiteChoiceRefreshesTheGrid) {
    SeedNetwork();
    Host().systemInfo().multiSite = 1;
    Host().systemInfo().site = 9;
    ASSERT_EQ(Host().loader().Load("Tervane"), 1);
    host::QueueSiteChoice(7);
    Script().Page("estimates-page").Press(kChooseSite).Close();
    RunMain("Molvex");
    EXPECT_EQ(NotesStartingWith("DALPIN: "), std::vector<std::string>{"DALPIN: site 7 chosen"});
    EXPECT_EQ(GridNames(), (std::vector<std::string>{"Чужая", "Школа", "Новая"}));
}

// Item 318 needs a row not pending deletion and no marks; 322 a row neither added nor deleted.
TEST_F(NetworkWindowTest, TheOrganisationMenuFollowsTheRowAndTheMarks) {
    SeedNetwork();
    Execute(
        "UPDATE KshOrg SET KshOrg_DtEnd = '1876-12-31';"
        "INSERT INTO KshOrgEdt (OrgEdt_Rcd, OrgEdt_KPOL, OrgEdt_ShNm, OrgEdt_DtEnd, OrgEdt_Oper) VALUES"
        " (2, 102, 'Закрытая', '1876-12-31', 4)");
    const struct {
        int row;  // 1 Школа, 2 Закрытая (pending deletion), 4 Новая (added)
        bool marked;
        const char* edit;
        const char* change;
    } cases[] = {{1, false, "enabled", "enabled"},
                 {2, false, "disabled", "disabled"},
                 {4, false, "enabled", "disabled"},
                 {1, true, "disabled", "enabled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        host::RecordMarks::ClearMarks(2968);
        if (c.marked) host::RecordMarks::MarkRecordAbs(2968, 3, 3, 1);
        Script()
            .Select("organisations", c.row)
            .Press(kEventMenuStates)
            .Expect("edit-organisation", c.edit)
            .Expect("change-organisation", c.change)
            .Expect("export-changes", "enabled")
            .Expect("change-site", "disabled")
            .Close();
        RunMain("Molvex");
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// The page's commands work on the current row, or on the rows the user marked: an addition
// accepted, two marked changes cancelled, an organisation closed.
TEST_F(NetworkWindowTest, ThePageCommandsWorkOnTheCurrentRowOrTheMarkedOnes) {
    SeedNetwork();
    Execute(
        "INSERT INTO KshOrgEdt (OrgEdt_Rcd, OrgEdt_KPOL, OrgEdt_ShNm, OrgEdt_DtBeg, OrgEdt_DtEnd, OrgEdt_CdSte,"
        " OrgEdt_Oper) VALUES (1, 201, 'Школа 2', '2020-01-01', '1876-12-31', 7, 3),"
        " (3, 203, 'Чужая 2', '2020-01-01', '1876-12-31', 9, 3);"
        "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_Role, UsrOu_CdUsr, UsrDoc_Rt) VALUES (1, 30, 0, " +
        std::to_string(Host().systemInfo().user) + ", 7)");
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    Script()
        .Select("organisations", 1)  // Новая, a pending addition
        .Press(316)
        .Mark("organisations", 2)
        .Mark("organisations", 3)
        .Press(1200)
        .Select("organisations", 1)
        .Press(60467)
        .Press(kEventOk)  // the closing-date form
        .Close();
    RunMain("Molvex");
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Подтверждение изменений | Принять изменения?",
                                                    "Отмена изменений | Отменить изменения для выделенных учреждений?",
                                                    "Удаление записи | Удалить организацию?"}));
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd, KshOrg_ShNm FROM KshOrg ORDER BY 1", 2),
              (std::vector<std::string>{"1|Школа", "2|Закрытая", "3|Чужая", "4|Новая"}));
    EXPECT_EQ(Rows("SELECT OrgEdt_Rcd, OrgEdt_ShNm, OrgEdt_Oper FROM KshOrgEdt ORDER BY 1", 3),
              std::vector<std::string>{"1|Школа|4"});
}

// The tree's commands act on its node: group 1 renamed, a top-level group added through popup menu
// 65888 and deleted; the grid's marked organisations moved to group 1, given KDB 31, then KDB 32
// in its place. A user's run: no developer warnings about the tree's saved state.
class UserWindowTest : public NetworkWindowTest {
protected:
    void SetUp() override { Start(false); }
};

TEST_F(UserWindowTest, TheTreeAndTheLinkCommandsActOnTheNodeAndTheMarkedRows) {
    const std::string user = std::to_string(Host().systemInfo().user);
    Execute(
        "INSERT INTO KshOrgGrp (OrgGrp_Rcd, OrgGrp_UpRcd, OrgGrp_Lev, OrgGrp_Cd, OrgGrp_Nm) VALUES (1, 0, 1, '01',"
        " 'Школы');"
        "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_Role, UsrOu_CdUsr, UsrDoc_Rt) VALUES (1, 30, 0, " +
        user +
        ", 7);"
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_GrpRcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_KRK,"
        " KshOrg_DtBeg, KshOrg_DtEnd) VALUES (1, 0, 101, '11111111', 'Школа', '0', '2020-01-01', '1876-12-31'),"
        " (2, 0, 102, '22222222', 'Сад', '0', '2020-01-01', '1876-12-31');"
        "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num, KshKDB_Name) VALUES (31, '25010100', 'a'), (32, '25020100', 'b')");
    Host().linker().HostModule("HOLVEN").Replace<decl::holven::f_GetAccessObjectAdv_>(
        +[](int, int, void*, uint32_t, int32_t, uint32_t* flags) {
            *flags = 4;
            return 1u;
        });
    for (int answer = 0; answer < 3; ++answer) Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    Script()
        .Page("organisations-page")  // the group-editing right is read as the page is shown
        .Select("groups", 1)         // the node of group 1, last shown
        .Type("name", "Школы и сады")
        .Press(kEventOk)
        .Press(60468)
        .Press(1101)  // a top-level group
        .Type("code", "02")
        .Type("name", "Новая")
        .Press(kEventOk)
        .Press(60467)  // the new group, now last shown
        .Mark("organisations", 1)
        .Mark("organisations", 2)
        .Press(290)
        .Type("groups", "1")
        .Press(kEventOk);
    for (int row : {1, 2}) {
        Script().Mark("organisations", 1).Mark("organisations", 2).Press(row == 1 ? 1101 : 1102);
        Script().Page("kdb-codes-page").Press(60468).Select("list", row).Press(kEventOk).Press(kEventOk);
    }
    Script().Close();
    RunMain("Molvex");
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT OrgGrp_Rcd, OrgGrp_Cd, OrgGrp_Nm FROM KshOrgGrp", 3),
              std::vector<std::string>{"1|01|Школы и сады"});
    EXPECT_EQ(Rows("SELECT KshOrg_GrpRcd, COUNT(*) FROM KshOrg GROUP BY 1", 2), std::vector<std::string>{"1|2"});
    EXPECT_EQ(Rows("SELECT OrgKDB_IDOrg, OrgKDB_IDKDB FROM KshOrgKDB ORDER BY 1", 2),
              (std::vector<std::string>{"1|32", "2|32"}));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Удаление группы | Удалить группу?",
                                        "Добавление реквизитов | Добавить реквизиты для выделенных учреждений?",
                                        "Замена реквизитов | Заменить реквизиты для выделенных учреждений?"}));
}

// The first run makes the settings row; kind 2 sets bit 0 and stores its default code.
TEST_F(NetworkWindowTest, TheSettingsFormStoresTheBudgetKindAndItsCode) {
    const struct {
        const char* kind;
        std::vector<std::string> flags;
        std::vector<std::string> code;
    } cases[] = {
        {nullptr, {"0|0|0"}, {"9900000000"}}, {"2", {"1|0|0"}, {"8000000000"}}, {"1", {"0|0|0"}, {"9900000000"}}};
    for (const auto& c : cases) {
        Script().Press(kSettings);
        if (c.kind != nullptr) Script().Type("budget-kind", c.kind).Press(10004);
        Script().Press(kEventOk).Close();
        RunMain("Molvex");
        EXPECT_EQ(Rows("SELECT KshNst_OrgFlg, KshNst_KshFlg, KshNst_DisFlg FROM KshNst", 3), c.flags);
        EXPECT_EQ(Rows("SELECT CrtParm_Val FROM CrtParm WHERE CrtParm_Id = 'KshBgCode'", 1), c.code);
    }
}

// Styles go in the order 259 (pending: an operation, executor links or a KPKV link), 2 (closed and not
// pending deletion), 64 (the site's own organisation, 12345678 on the enterprise card).
using OrganisationRowTest = RoutinesTest;

TEST_F(OrganisationRowTest, TheOrganisationRowTakesItsStylesInOrder) {
    Execute(
        "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '12345678');"
        "INSERT INTO KshOrgKPKEdt (OrgKPKE_Rcd, OrgKPKE_IDOrg, OrgKPKE_IDKVV, OrgKPKE_Oper) VALUES (1, 5, 9, 1)");
    const struct {
        const char* what;
        int32_t rcd, oper, kvvEdt;
        uint16_t dtEnd;
        const char* edrpou;
        std::vector<int> styles;
    } cases[] = {
        {"plain", 1, 0, 0, 0, "11111111", {}},
        {"added", 1, 1, 0, 0, "11111111", {259}},
        {"executor links pending", 1, 0, 2, 0, "11111111", {259}},
        {"a KPKV link pending", 5, 0, 0, 0, "11111111", {259}},
        {"closed", 1, 0, 0, 40000, "11111111", {2}},
        {"closed and pending deletion", 1, 4, 0, 40000, "11111111", {259}},
        {"changed, closed and own", 1, 3, 0, 40000, "12345678", {259, 2, 64}},
    };
    namespace routines = decl::test_molvex_routines;
    for (const auto& c : cases) {
        network::OrgGridRow row{};
        row.rcd = c.rcd;
        row.oper = c.oper;
        row.kvvEdt = c.kvvEdt;
        row.dtEnd = c.dtEnd;
        std::snprintf(row.edrpou, sizeof row.edrpou, "%s", c.edrpou);
        Host().transcript().Clear();
        Call<routines::f_OrgRowStyle_>(&row);
        std::vector<std::string> expected;
        for (int style : c.styles)
            expected.push_back("KAVUNE.s_SetRecordStyle_(0, 150994945, " + std::to_string(style) + ")");
        EXPECT_EQ(CallsOf("KAVUNE.s_SetRecordStyle_"), expected) << c.what;
    }
}

// The grid refreshed in place stands on its row again and redisplays it; without a row it
// redisplays the whole grid.
TEST_F(OrganisationRowTest, TheGridRefreshedInPlaceKeepsItsRow) {
    Execute(
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_ShNm, KshOrg_DtEnd) VALUES"
        " (7, 101, 'Первая', '1876-12-31'), (5, 102, 'Вторая', '1876-12-31'), (6, 103, 'Третья', '1876-12-31')");
    const struct {
        int32_t row, standing;
        const char* redraw;
    } cases[] = {{2, 5, "window.SendToControl(0x9000001, 24, 0)"}, {0, 0, "window.SendToControl(0x9000001, 25, 0)"}};
    namespace routines = decl::test_molvex_routines;
    for (const auto& c : cases) {
        Host().transcript().Clear();
        EXPECT_EQ(Call<routines::f_RefreshGridKeep_>(c.row, int32_t{42}), c.standing) << c.row;
        EXPECT_EQ(CallsOf("window.SendToControl("), std::vector<std::string>{c.redraw}) << c.row;
    }
}

// The station's list takes the organisations the open grid shows, in place of its own earlier
// ones, and the grid stays on its row; a non-zero flag only empties the list.
TEST_F(OrganisationRowTest, TheStationsListTakesTheOrganisationsTheGridShows) {
    Host().systemInfo().station = 3;
    Execute(
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_ShNm, KshOrg_DtEnd) VALUES"
        " (7, 101, 'Первая', '1876-12-31'), (5, 102, 'Вторая', '1876-12-31'), (6, 103, 'Закрытая', '2020-01-01')");
    const struct {
        uint8_t onlyClear;
        std::vector<std::string> list;
    } cases[] = {{0, {"3 20 5", "3 20 7", "4 20 9"}}, {1, {"4 20 9"}}};
    namespace routines = decl::test_molvex_routines;
    for (const auto& c : cases) {
        Execute(
            "DELETE FROM KshTmpS; INSERT INTO KshTmpS (KshTmpS_Rcd, KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls)"
            " VALUES (1, 3, 20, 6), (2, 4, 20, 9)");
        EXPECT_EQ(Call<routines::f_FillOrgList_>(int32_t{2}, c.onlyClear), 5) << int{c.onlyClear};
        EXPECT_EQ(Rows("SELECT KshTmpS_Station || ' ' || KshTmpS_Part || ' ' || KshTmpS_IDKls FROM KshTmpS"
                       " ORDER BY KshTmpS_Station, KshTmpS_IDKls",
                       1),
                  c.list)
            << int{c.onlyClear};
    }
}

}  // namespace
}  // namespace velta::test
