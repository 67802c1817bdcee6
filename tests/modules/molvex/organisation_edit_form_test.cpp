// The organisation edit form: what the user may change by the group's rights and the state of the
// organisation, OK with its check, record number, dates and audit line, and the links of the
// workstation's list deleted and written back.
#include <cstring>
#include <string>
#include <vector>

#include "maintenance_fixture.h"

namespace velta::test {
namespace {

class OrganisationEditFormTest : public OrganisationMaintenanceTest {
protected:
    // An organisation that passes the form's check.
    static network::OrgEdtRecord Complete(int32_t rcd, int32_t netCode, const char* shortName, int32_t group = 0) {
        network::OrgEdtRecord edit = Organisation(rcd, netCode, shortName, group);
        edit.org.rgn = 1;
        edit.org.dku = 1;
        return edit;
    }
    int RunForm(network::OrgEdtRecord& edit, bool isNew) { return Call<routines::f_RunEditForm_>(&edit, isNew); }
    std::vector<std::string> WorkstationLinks() {
        return Rows("SELECT KshTmpS_Part, KshTmpS_Rcd, KshTmpS_IDKls, KshTmpS_Oper FROM KshTmpS ORDER BY 1, 2", 4);
    }
};

TEST_F(OrganisationEditFormTest, WhatMayBeChangedFollowsRightsAndState) {
    // The group's rights: none needed without a group; a visible group with rights; a visible
    // group without any, an invisible one.
    struct Case {
        int32_t group;
        const char* state;
    };
    for (const Case& c : {Case{0, "enabled"}, Case{6, "enabled"}, Case{5, "disabled"}, Case{9, "disabled"}}) {
        SCOPED_TRACE(c.group);
        network::OrgEdtRecord edit = Complete(1, 120, "Школа", c.group);
        Script().Expect("short-name", c.state).Expect("ok", c.state).Press(kEventCancel);
        EXPECT_EQ(RunForm(edit, false), 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }

    // A closed organisation: only the closing date and the region's name.
    network::OrgEdtRecord closed = Complete(1, 120, "Школа");
    closed.org.dtEnd = 54100;
    Script()
        .Expect("net-code", "disabled")
        .Expect("short-name", "disabled")
        .Expect("opening", "disabled")
        .Expect("closing", "enabled")
        .Expect("region-name", "enabled")
        .Press(kEventCancel);
    EXPECT_EQ(RunForm(closed, false), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());

    // A new organisation has no links or accounts before its record number; one named as superior
    // by another keeps its net code and EDRPOU.
    network::OrgEdtRecord fresh = Complete(0, 120, "Школа");
    Script().Expect("executors-page", "disabled").Expect("accounts-page", "disabled").Press(kEventCancel);
    EXPECT_EQ(RunForm(fresh, true), 0);
    network::OrgEdtRecord superior = Complete(2, 130, "Сад");
    std::strcpy(superior.org.krk, "120");
    ASSERT_EQ(Write(superior, 1), 1);
    network::OrgEdtRecord named = Complete(1, 120, "Школа");
    Script()
        .Expect("executors-page", "enabled")
        .Expect("net-code", "disabled")
        .Expect("edrpou", "disabled")
        .Expect("short-name", "enabled")
        .Press(kEventCancel);
    EXPECT_EQ(RunForm(named, false), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

TEST_F(OrganisationEditFormTest, OkChecksNumbersANewOrganisationAndWritesTheAuditLine) {
    network::OrgEdtRecord edit = Complete(0, 1000000, "Школа");
    Script().Type("short-name", "Школа №1").Press(kEventOk).Type("net-code", "999999").Press(kEventOk);
    ASSERT_EQ(RunForm(edit, true), 1);
    EXPECT_EQ(
        CallsOf("window.ShowCtlError"),
        std::vector<std::string>{"window.ShowCtlError(0x6000001, \"Код в Сети должен не превышать шести символов\")"});
    EXPECT_NE(edit.org.rcd, 0);
    EXPECT_EQ(edit.org.kpol, 999999);
    EXPECT_EQ(g_auditLines, std::vector<std::string>{"31|730|Школа №1 от 05.11.2024|" + std::to_string(edit.org.rcd)});

    // Without a change there is no audit line.
    g_auditLines.clear();
    Script().Press(kEventOk);
    ASSERT_EQ(RunForm(edit, false), 1);
    EXPECT_EQ(g_auditLines, std::vector<std::string>{});
}

TEST_F(OrganisationEditFormTest, AnOpeningDateWithoutTheOwnOrganisationAsksForTheFirmsEdrpou) {
    Execute("INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '22222222')");
    const std::string message =
        "window.ShowCtlError(0x6000002, \"ЕГРПОУ первой организации в новом периоде должен соответствовать ЕГРПОУ "
        "текущей организации (структурной единицы)! \")";
    network::OrgEdtRecord empty = Complete(0, 120, "Школа");
    empty.org.edrpou[0] = '\0';
    Script().Type("opening", "01.01.2025").Press(kEventCancel);
    EXPECT_EQ(RunForm(empty, true), 0);
    EXPECT_STREQ(empty.org.edrpou, "22222222");
    EXPECT_EQ(CallsOf("window.ShowCtlError"), std::vector<std::string>{message});

    // Another EDRPOU is kept and pointed out; once the own organisation is open, nothing is said.
    network::OrgEdtRecord other = Complete(0, 130, "Сад");
    Host().transcript().Clear();
    Script().Type("opening", "01.01.2025").Press(kEventCancel);
    EXPECT_EQ(RunForm(other, true), 0);
    EXPECT_STREQ(other.org.edrpou, "12345678");
    EXPECT_EQ(CallsOf("window.ShowCtlError"), std::vector<std::string>{message});
    network::OrgEdtRecord own = Complete(1, 120, "Школа");
    std::strcpy(own.org.edrpou, "22222222");
    Accepted(own);
    Host().transcript().Clear();
    Script().Type("opening", "01.01.2025").Press(kEventCancel);
    EXPECT_EQ(RunForm(other, true), 0);
    EXPECT_EQ(CallsOf("window.ShowCtlError"), std::vector<std::string>{});
}

// The opening date gives the superior code as the settings say: the own organisation's net code
// (120) or its superior (100) open on that date, or 0 to be entered.
TEST_F(OrganisationEditFormTest, TheOpeningDateGivesTheSuperiorCodeTheSettingsAskFor) {
    Execute("INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '22222222')");
    network::OrgEdtRecord own = Complete(1, 120, "Школа");
    std::strcpy(own.org.edrpou, "22222222");
    std::strcpy(own.org.krk, "100");
    Accepted(own);
    const struct {
        const char* setting;
        const char* superior;
    } cases[] = {{"none", "7"}, {"sUnoOp_Recipie", "120"}, {"sUnoOp_Topleve", "100"}, {"sUnoOp_Entered", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Execute("DELETE FROM CrtParm; INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('" +
                std::string(c.setting) + "', '1')");
        network::OrgEdtRecord fresh = Complete(0, 130, "Сад");
        std::strcpy(fresh.org.krk, "7");
        Script().Type("opening", "01.01.2025").Press(kEventCancel);
        EXPECT_EQ(RunForm(fresh, true), 0);
        EXPECT_STREQ(fresh.org.krk, c.superior);
    }
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// The level list offers the codes of its system dictionary in language 1; the counterparty
// look-up takes the picked counterparty, which is written to the organisation at once.
TEST_F(OrganisationEditFormTest, TheListsAndLookUpsFillTheBufferAndTheShownTexts) {
    Execute(
        "INSERT INTO SSpr (SprSpr_Cd, Spr_CdLng, Spr_Cd, Spr_NmShort, Spr_NmLong) VALUES (1967364, 1, 1, '1', "
        "'Головний'),"
        " (1967364, 1, 3, '3', 'Нижчий'), (1967364, 2, 9, '9', 'Other language');"
        "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd) VALUES (5, 'P-5');"
        "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_Nm) VALUES (1, '01', 'Головна')");
    Accepted(Complete(1, 120, "Школа"));
    Host().transcript().Clear();
    Script().Pick("counterparty", "5").Type("level", "3").Press(kEventOk);
    EXPECT_EQ(Call<routines::f_EditOrganisation_>(int32_t{1}), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT KshOrg_PtnRcd FROM KshOrg", 1), std::vector<std::string>{"5"})
        << "a changed counterparty is written to the organisation at once";
    EXPECT_EQ(Rows("SELECT OrgEdt_SRK FROM KshOrgEdt", 1), std::vector<std::string>{"3"});
    EXPECT_EQ(CallsOf("KAVUNE.s_Cmb_AddItem_"),
              (std::vector<std::string>{"KAVUNE.s_Cmb_AddItem_(0, 100663301, 3, \"1\", OrgEdt_SRK, 2)",
                                        "KAVUNE.s_Cmb_AddItem_(0, 100663301, 3, \"3\", OrgEdt_SRK, 2)"}));
    EXPECT_EQ(CallsOf("DEZORAV.b_cmbPtnProc_"),
              (std::vector<std::string>{"DEZORAV.b_cmbPtnProc_(317, 100663310, 100663311, ptr)",
                                        "DEZORAV.b_cmbPtnProc_(60107, 100663310, 100663311, ptr)"}));
}

// The KVK look-up offers the codes of type 551 while the network's organisation flag is empty and
// of type 550 once it is set; the picked code's name goes with it.
TEST_F(OrganisationEditFormTest, TheKvkLookUpOffersTheTypeTheNetworkSettingsChoose) {
    Execute(
        "INSERT INTO SYSKPK (SysKpk_Cd, SYSKPK_NM, SYSKPK_TYPE) VALUES ('0125', 'Министерство', 550),"
        " ('0750', 'Управление', 551)");
    const struct {
        const char* settings;
        const char* picked;
        const char* kvk;
    } cases[] = {
        {"DELETE FROM KshNst", "0750", "0750|Управление"},
        {"INSERT INTO KshNst (KshNst_OrgFlg, KshNst_KshFlg, KshNst_DisFlg) VALUES (0, 0, 0)", "0750",
         "0750|Управление"},
        {"UPDATE KshNst SET KshNst_OrgFlg = 1", "0125", "0125|Министерство"},
    };
    Accepted(Complete(1, 120, "Школа"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        Execute(std::string(c.settings) + "; DELETE FROM KshOrgEdt");
        Script().Pick("kvk-code", c.picked).Press(kEventOk);
        EXPECT_EQ(Call<routines::f_EditOrganisation_>(int32_t{1}), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Rows("SELECT OrgEdt_KVK, OrgEdt_KVKNm FROM KshOrgEdt", 2), std::vector<std::string>{c.kvk});
    }
}

TEST_F(OrganisationEditFormTest, TheSiteOfANewOrganisationOrOfItsEdrpouGivesTheKvk) {
    network::OrgEdtRecord prepared{};
    ASSERT_TRUE(Call<routines::f_PrepareNew_>(int32_t{0}, &prepared));
    EXPECT_STREQ(prepared.org.kvk, "");
    Execute("INSERT INTO SteFrm (Dalpin_Rcd, SteFrm_KVK) VALUES (" + std::to_string(prepared.org.cdSte) + ", '751')");
    ASSERT_TRUE(Call<routines::f_PrepareNew_>(int32_t{0}, &prepared));
    EXPECT_STREQ(prepared.org.kvk, "751");

    // An EDRPOU of no site falls back on the current site and its KVK.
    network::OrgEdtRecord edit = Complete(1, 120, "Школа");
    edit.org.cdSte = 0;
    Script().Type("edrpou", "33333333").Press(kEventCancel);
    EXPECT_EQ(RunForm(edit, false), 0);
    EXPECT_EQ(edit.org.cdSte, prepared.org.cdSte);
    EXPECT_STREQ(edit.org.kvk, "751");
}

TEST_F(OrganisationEditFormTest, EditingWritesAPendingChangeAndTheDatesAtOnce) {
    Accepted(Complete(1, 120, "Школа"));
    Script().Type("short-name", "Лицей").Type("closing", "31.12.2025").Press(kEventOk);
    EXPECT_EQ(Call<routines::f_EditOrganisation_>(int32_t{1}), 1);
    EXPECT_EQ(Pending(), std::vector<std::string>{"1|3"});
    EXPECT_EQ(Organisations(), std::vector<std::string>{"1|120|Школа|2025-12-31"});

    // An organisation pending deletion is not edited: no form runs.
    ASSERT_EQ(Write(Complete(1, 120, "Лицей"), 4), 1);
    EXPECT_EQ(Call<routines::f_EditOrganisation_>(int32_t{1}), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// The executors' grid: its delete command only with rows; the marked rows go after their question,
// else the current one; OK writes the stored links the user deleted as pending deletions. The KDB
// page first reads the KDB codes anew.
TEST_F(OrganisationEditFormTest, TheLinkGridDeletesItsMarkedRowsElseTheCurrentOne) {
    Accepted(Complete(1, 120, "Школа"));
    Execute(
        "INSERT INTO KshKVV (KshKVV_Rcd, KshKVV_Num, KshKVV_Name) VALUES (70, '0070', 'A'), (71, '0071', 'B'),"
        " (72, '0072', 'C');"
        "INSERT INTO KshOrgKVV (OrgKVV_Rcd, OrgKVV_IDOrg, OrgKVV_IDKVV) VALUES (1, 1, 70), (3, 1, 72);"
        "INSERT INTO KshOrgKVVEdt (OrgKVVE_Rcd, OrgKVVE_IDOrg, OrgKVVE_IDKVV, OrgKVVE_Oper) VALUES (2, 1, 71, 1);"
        "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num, KshKDB_Name) VALUES (1, '01', 'Старый');"
        "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm) VALUES (4, '04', 'Четвертый')");
    Host().transcript().Clear();
    for (int answer = 0; answer < 2; ++answer) Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
    Script()
        .Page("kdb-codes-page")
        .Press(30100)
        .Expect("delete", "disabled")
        .Expect("edit", "disabled")
        .Page("executors-page")
        .Press(30100)
        .Expect("delete", "enabled")
        .Mark("executors", 1)
        .Mark("executors", 2)
        .Press(60467)
        .Select("executors", 1)  // 0072, the one left shown
        .Press(60467)
        .Press(kEventOk);
    network::OrgEdtRecord edit = Complete(1, 120, "Школа");
    EXPECT_EQ(RunForm(edit, false), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Удаление | Удалить выделенные записи?",
                                                    "Удаление | Удалить текущую запись?"}));
    EXPECT_EQ(Rows("SELECT OrgKVVE_Rcd, OrgKVVE_IDKVV, OrgKVVE_Oper FROM KshOrgKVVEdt ORDER BY 1", 3),
              (std::vector<std::string>{"1|70|4", "3|72|4"}));
    EXPECT_EQ(Rows("SELECT KshKDB_Rcd, KshKDB_Num, KshKDB_Name FROM KshKDB", 3),
              std::vector<std::string>{"4|04|Четвертый"})
        << "the KDB page reads its codes anew from the sources of financing";
}

TEST_F(OrganisationEditFormTest, DeletedLinksKeepUsedCodesAndStoredLinksAsPendingDeletions) {
    Accepted(Complete(1, 120, "Школа"));
    Execute(
        "INSERT INTO KshOrgKVV (OrgKVV_Rcd, OrgKVV_IDOrg, OrgKVV_IDKVV) VALUES (1, 1, 70);"
        "INSERT INTO KshOrgKVVEdt (OrgKVVE_Rcd, OrgKVVE_IDOrg, OrgKVVE_IDKVV, OrgKVVE_Oper) VALUES (2, 1, 71, 1);"
        "INSERT INTO KshOrgKPK (OrgKPK_Rcd, OrgKPK_IDOrg, OrgKPK_IDKPK) VALUES (3, 1, 90), (4, 1, 91);"
        "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd) VALUES (90, '0611010'), (91, '0611020');"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_OrgRcd, KshDet_KPKVRcd, KshDet_Sum3) VALUES (1, 1, 90, 5), (2, 1, 91, "
        "0);"
        "INSERT INTO KshOrgKDB (OrgKDB_Rcd, OrgKDB_IDOrg, OrgKDB_IDKDB) VALUES (5, 1, 80)");
    Host().transcript().Clear();
    ASSERT_TRUE(Call<routines::f_LoadLinks_>(int32_t{1}));
    EXPECT_EQ(WorkstationLinks(),
              (std::vector<std::string>{"1|1|70|0", "1|2|71|1", "2|3|90|0", "2|4|91|0", "3|5|80|0"}));

    const int32_t executors[] = {1, 2};
    const int32_t programmes[] = {3, 4};
    const int32_t kdbs[] = {5};
    EXPECT_EQ(Call<routines::f_DeleteLinks_>(int32_t{1}, int8_t{1}, executors, 2u), 2);
    EXPECT_EQ(Call<routines::f_DeleteLinks_>(int32_t{1}, int8_t{2}, programmes, 2u), 1);
    EXPECT_EQ(Call<routines::f_DeleteLinks_>(int32_t{1}, int8_t{3}, kdbs, 1u), 1);
    EXPECT_EQ(WorkstationLinks(), (std::vector<std::string>{"1|1|70|4", "2|3|90|0", "2|4|91|4"}));
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Ошибка! | Удаление невозможно КПКВ 0611010, используеться в сметах"});

    ASSERT_TRUE(Call<routines::f_SaveLinks_>(int32_t{1}));
    EXPECT_EQ(Rows("SELECT OrgKVVE_Rcd, OrgKVVE_IDKVV, OrgKVVE_Oper FROM KshOrgKVVEdt", 3),
              std::vector<std::string>{"1|70|4"});
    EXPECT_EQ(Rows("SELECT OrgKPKE_Rcd, OrgKPKE_IDKVV, OrgKPKE_Oper FROM KshOrgKPKEdt", 3),
              std::vector<std::string>{"4|91|4"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshOrgKDB", 1), std::vector<std::string>{"0"});

    // Acceptance removes the stored links the user deleted; the used one stays.
    Accept({1});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshOrgKVV", 1), std::vector<std::string>{"0"});
    EXPECT_EQ(Rows("SELECT OrgKPK_Rcd FROM KshOrgKPK", 1), std::vector<std::string>{"3"});
}

}  // namespace
}  // namespace velta::test
