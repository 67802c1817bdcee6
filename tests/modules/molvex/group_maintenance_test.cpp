// Organisation groups with their access rows, moves between groups under HOLVEN's rights, and the
// KPKV and KDB links added to organisations.
#include <string>
#include <vector>

#include "maintenance_fixture.h"

namespace velta::test {
namespace {

using decl::maltorn::kAnswerYes;

class GroupMaintenanceTest : public OrganisationMaintenanceTest {
protected:
    // Each group is "id|parent|level|code|name" in the order of ids, so a group made later comes
    // after an earlier one when ids grow.
    std::vector<std::string> Groups() {
        return Rows("SELECT OrgGrp_Rcd, OrgGrp_UpRcd, OrgGrp_Lev, OrgGrp_Cd, OrgGrp_Nm FROM KshOrgGrp ORDER BY 1", 5);
    }
    // Reads the field errors of the group window from the transcript, where each call is kept with
    // its control number and text.
    std::vector<std::string> ControlErrors() { return CallsOf("window.ShowCtlError"); }
};

// Two groups are made, one under the root and one below it, and each refused OK leaves the window
// open so that the script can correct the field and go on.
TEST_F(GroupMaintenanceTest, ANewGroupIsCheckedThenGetsItsAccessRow) {
    // The first OK meets an empty code and the second an empty name, which gives two errors in
    // that order. The third OK saves.
    Script().Press(kEventOk).Type("code", "01").Press(kEventOk).Type("name", "Школы").Press(kEventOk);
    // Answer 1101 puts the group beside the current one: from the root at level 0 it gets parent 0
    // and level 1.
    EXPECT_EQ(Call<routines::f_NewGroup_>(true, 1101, int32_t{0}, int8_t{0}), 1);
    // The routine assigns the id, so it is read back from the table and not assumed.
    const std::string first = Groups().at(0).substr(0, Groups().at(0).find('|'));
    // Code 01 is refused although its holder would be the parent of the new group, so codes are
    // unique across levels. The typed name stays in the window and just the code is typed again.
    Script().Type("code", "01").Type("name", "Сады").Press(kEventOk).Type("code", "02").Press(kEventOk);
    // Answer 1102 makes a sub-group: the current group becomes the parent and the level goes from
    // 1 to 2.
    EXPECT_EQ(Call<routines::f_NewGroup_>(true, 1102, std::stoi(first), int8_t{1}), 1);
    EXPECT_EQ(ControlErrors(),
              (std::vector<std::string>{"window.ShowCtlError(0x6000001, \"Укажите Код группы\")",
                                        "window.ShowCtlError(0x6000002, \"Укажите Наименование группы\")",
                                        "window.ShowCtlError(0x6000001, \"Группа с кодом 01 уже существует\")"}));
    const std::vector<std::string> groups = Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], first + "|0|1|01|Школы");
    // The text is compared from the first "|" on, because the second id is not known beforehand.
    EXPECT_EQ(groups[1].substr(groups[1].find('|')), "|" + first + "|2|02|Сады");
    // Both groups got the same kind of access row, so grouping folds them into one line with the
    // count 2.
    EXPECT_EQ(
        Rows("SELECT UsrOu_Role, UsrOu_CdUsr, UsrDoc_CdBpr, UsrDoc_Rt, COUNT(*) FROM UserOuDoc GROUP BY 1, 2, 3, 4", 5),
        std::vector<std::string>{"0|1|30|255|2"});

    // Another menu answer, the root and a user without the right change nothing.
    EXPECT_EQ(Call<routines::f_NewGroup_>(true, 0, int32_t{0}, int8_t{0}), 0);
    EXPECT_EQ(Call<routines::f_EditGroup_>(true, int32_t{0}), 0);
    // The first argument is the user's right. Without it a box is shown, while the other menu
    // answer and the root return 0 in silence, so the test ends with one box.
    EXPECT_EQ(Call<routines::f_NewGroup_>(false, 1101, int32_t{0}, int8_t{0}), 0);
    // The code is not typed again, and the expected row shows that an edit keeps it along with the
    // parent and level.
    Script().Type("name", "Лицеи").Press(kEventOk);
    EXPECT_EQ(Call<routines::f_EditGroup_>(true, std::stoi(first)), 1);
    EXPECT_EQ(Groups()[0], first + "|0|1|01|Лицеи");
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Доступ к данным | У вас нет прав на редактирование групп."});
}

// Groups 10 and 12 have one sub-group each, and what decides is whether the current user can see
// it.
TEST_F(GroupMaintenanceTest, DeletingAGroupMovesItsOrganisationsButNotTheirPendingRows) {
    // Access to group 11 is held by role 7, which user 1 has through UserToRole, so it counts as
    // visible. Access to 13 belongs to user 2 and does not stop the deletion of 12.
    Execute(
        "INSERT INTO KshOrgGrp (OrgGrp_Rcd, OrgGrp_UpRcd, OrgGrp_Lev, OrgGrp_Cd) VALUES (10, 0, 1, 'A'),"
        " (11, 10, 2, 'B'), (12, 0, 1, 'C'), (13, 12, 2, 'D');"
        "INSERT INTO UserOuDoc (UsrOu_Role, UsrOu_CdUsr, UsrDoc_Rcd, UsrDoc_CdBpr, UsrDoc_Rt) VALUES (1, 7, 11, 30,"
        " 255), (0, 2, 13, 30, 255), (0, 1, 12, 30, 255);"
        "INSERT INTO UserToRole (User_Rcd, UserRole_Rcd, UserRole_Firm) VALUES (1, 7, 1)");
    Accepted(Organisation(1, 120, "Школа", 12));
    // Leaves a pending change of the same organisation in KshOrgEdt, also in group 12, to be
    // compared with the accepted row after the deletion.
    ASSERT_EQ(Write(Organisation(1, 120, "Лицей", 12), 3), 1);
    // Drops the calls recorded while the data was prepared, so that the boxes checked at the end
    // come from the deletions.
    Host().transcript().Clear();
    // One yes is enough here, as the sub-group stops the deletion before a second question.
    // Deleting group 12 takes two: one for the group and one for moving its organisations.
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Call<routines::f_DeleteGroup_>(true, int32_t{10}), 0) << "its sub-group is visible through a role";
    Host().boxes().PushAnswer(kAnswerYes);
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Call<routines::f_DeleteGroup_>(true, int32_t{12}), 1) << "its sub-group is another user's";
    // Group 13 stays although its parent 12 is gone.
    EXPECT_EQ(Rows("SELECT OrgGrp_Rcd FROM KshOrgGrp ORDER BY 1", 1), (std::vector<std::string>{"10", "11", "13"}));
    // The accepted row moves to group 0, and the pending row still names the deleted group 12.
    EXPECT_EQ(Rows("SELECT KshOrg_GrpRcd FROM KshOrg UNION ALL SELECT OrgEdt_GrpRcd FROM KshOrgEdt", 1),
              (std::vector<std::string>{"0", "12"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM UserOuDoc WHERE UsrDoc_Rcd = 12", 1), std::vector<std::string>{"0"});
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Удаление группы | Удалить группу?",
                                        "Внимание | Группа содержит подгруппы.\r\nУдаление отменено.",
                                        "Удаление группы | Удалить группу?",
                                        "Внимание | Группа содержит организации.\r\nПосле удаления группы организации "
                                        "будут перемещены в группу Все Учреждения.\r\nПродолжить?"}));
}

// The right is checked for the target group, for the source group and then for the group of each
// marked organisation. The first two stop the whole move, the last one skips just that
// organisation.
TEST_F(GroupMaintenanceTest, AMoveSkipsOrganisationsWhoseGroupRefuses) {
    Accepted(Organisation(1, 120, "Школа", 6));
    Accepted(Organisation(2, 130, "Сад", 5));
    // Organisation 3 exists as a pending row alone, so the move has to reach KshOrgEdt as well as
    // KshOrg.
    ASSERT_EQ(Write(Organisation(3, 140, "Клуб"), 1), 1);
    Host().transcript().Clear();
    const int32_t marked[] = {1, 2, 3};
    // Group 5 refuses both as a target and, in the next call, as a source, and neither call moves
    // a row.
    EXPECT_EQ(Call<routines::f_MoveOrganisations_>(marked, 3u, int32_t{0}, int32_t{5}), 0);
    EXPECT_EQ(Call<routines::f_MoveOrganisations_>(marked, 3u, int32_t{5}, int32_t{6}), 0);
    // Counts organisations 1 and 3, although 1 was in group 6 already. Organisation 2 sits in the
    // refusing group 5 and is skipped, which brings up the last box.
    EXPECT_EQ(Call<routines::f_MoveOrganisations_>(marked, 3u, int32_t{0}, int32_t{6}), 2);
    EXPECT_EQ(Rows("SELECT 'org', KshOrg_Rcd, KshOrg_GrpRcd FROM KshOrg UNION ALL SELECT 'edt', OrgEdt_Rcd,"
                   " OrgEdt_GrpRcd FROM KshOrgEdt ORDER BY 1, 2",
                   3),
              (std::vector<std::string>{"edt|3|6", "org|1|6", "org|2|5"}));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Доступ к данным | У вас нет прав на перемещение организаций в эту группу.",
                                        "Доступ к данным | У вас нет прав на перемещение организаций из этой группы.",
                                        "Доступ к данным | Часть организаций не были перемещены."}));
}

TEST_F(GroupMaintenanceTest, LinksAlreadyThereAreNotAddedAgain) {
    Accepted(Organisation(1, 120, "Школа"));
    Accepted(Organisation(2, 130, "Сад"));
    Accepted(Organisation(3, 140, "Клуб"));
    // Each organisation starts differently for KPKV 90: 1 has an accepted link, 2 a pending one
    // and 3 none. The choice is read from KshTmpS, where part 2 holds KPKV ids and part 3 KDB ids;
    // the 95 belongs to station 2 and must not be linked.
    Execute(
        "INSERT INTO KshOrgKPK (OrgKPK_Rcd, OrgKPK_IDOrg, OrgKPK_IDKPK) VALUES (1, 1, 90);"
        "INSERT INTO KshOrgKPKEdt (OrgKPKE_Rcd, OrgKPKE_IDOrg, OrgKPKE_IDKVV, OrgKPKE_Oper) VALUES (5, 2, 90, 1);"
        "INSERT INTO KshOrgKDB (OrgKDB_Rcd, OrgKDB_IDOrg, OrgKDB_IDKDB) VALUES (1, 1, 70);"
        "INSERT INTO KshTmpS (KshTmpS_Rcd, KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls, KshTmpS_Oper) VALUES"
        " (1, 1, 2, 90, 1), (2, 1, 3, 70, 1), (3, 2, 2, 95, 1)");
    Host().transcript().Clear();
    const int32_t marked[] = {1, 2, 3};
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Call<routines::f_AddLinks_>(marked, 3u, true), 3);
    // A new KPKV link goes to the pending table and waits for acceptance. Both an accepted and a
    // pending link count as already there, so organisation 3 alone gets one.
    EXPECT_EQ(Rows("SELECT OrgKPKE_IDOrg, OrgKPKE_IDKVV, OrgKPKE_Oper FROM KshOrgKPKEdt ORDER BY 1", 3),
              (std::vector<std::string>{"2|90|1", "3|90|1"}));
    // KDB links are written straight to their final table, with no pending step.
    EXPECT_EQ(Rows("SELECT OrgKDB_IDOrg, OrgKDB_IDKDB FROM KshOrgKDB ORDER BY 1", 2),
              (std::vector<std::string>{"1|70", "2|70", "3|70"}));
    EXPECT_EQ(Rows("SELECT KshTmpS_Station FROM KshTmpS", 1), std::vector<std::string>{"2"})
        << "only this workstation's choice is emptied";
    // The new pending link keeps its id as an accepted one.
    EXPECT_EQ(Accept({3}), 0);
    // Organisation 2 is absent because it was not accepted here, so its link is still pending.
    EXPECT_EQ(Rows("SELECT OrgKPK_IDOrg, OrgKPK_IDKPK FROM KshOrgKPK ORDER BY 1", 2),
              (std::vector<std::string>{"1|90", "3|90"}));
    EXPECT_EQ(BoxTexts().front(), "Добавление реквизитов | Добавить реквизиты для выделенных учреждений?");
}

// The estimate decides for each organisation: one whose rows hold a sum on the linked codes keeps
// its links and is reported, and the others are replaced.
TEST_F(GroupMaintenanceTest, ReplacingLinksSparesOrganisationsWhoseEstimatesUseThem) {
    Accepted(Organisation(1, 120, "Школа"));
    Accepted(Organisation(2, 130, "Сад"));
    Accepted(Organisation(3, 140, "Клуб"));
    // Organisation 1 has a sum in March alone and an annual figure of 0, which is enough to count
    // as use. The row of organisation 2 holds zeros, so it does not protect its link.
    Execute(
        "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd) VALUES (90, '0611010');"
        "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num) VALUES (70, '11010100');"
        "INSERT INTO KshOrgKPK (OrgKPK_Rcd, OrgKPK_IDOrg, OrgKPK_IDKPK) VALUES (1, 1, 90), (2, 2, 90);"
        "INSERT INTO KshOrgKDB (OrgKDB_Rcd, OrgKDB_IDOrg, OrgKDB_IDKDB) VALUES (1, 1, 70);"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_OrgRcd, KshDet_KPKVRcd, KshDet_KDBRcd, KshDet_Sum3, KshDet_SumY)"
        " VALUES (1, 1, 90, 70, 500000, 0), (2, 2, 90, 0, 0, 0);"
        "INSERT INTO KshTmpS (KshTmpS_Rcd, KshTmpS_Station, KshTmpS_Part, KshTmpS_IDKls, KshTmpS_Oper) VALUES"
        " (1, 1, 2, 95, 1)");
    Host().transcript().Clear();
    const int32_t marked[] = {1, 2, 3};
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Call<routines::f_ReplaceLinks_>(marked, 3u), 2);
    // The report names organisation 1 with both codes as text, which is why the KPKV and KDB cards
    // are seeded here.
    EXPECT_EQ(Hints(), (std::vector<std::string>{
                           "hint opened: QZSYS:HLP\\FIN", "hint: <center><b>Обнаружены расхождения </b></center>",
                           "hint: Организация: 120 наименование: Школа КПКВ: 0611010  КДБ: 11010100 ",
                           "hint shown (60417)", "hint closed"}));
    EXPECT_EQ(Rows("SELECT OrgKPKE_IDOrg, OrgKPKE_IDKVV FROM KshOrgKPKEdt ORDER BY 1", 2),
              (std::vector<std::string>{"2|95", "3|95"}));
    // The old link of organisation 2 is gone at once, before its replacement has been accepted.
    // Organisation 1 keeps its own.
    EXPECT_EQ(Rows("SELECT OrgKPK_IDOrg, OrgKPK_IDKPK FROM KshOrgKPK ORDER BY 1", 2), std::vector<std::string>{"1|90"});
    // Pending ids come from the accepted links' numbering, so acceptance never meets a taken id.
    EXPECT_EQ(Accept({2, 3}), 0);
    // Acceptance turns the pending 95 of organisations 2 and 3 into final links and empties the
    // pending table.
    EXPECT_EQ(Rows("SELECT OrgKPK_IDOrg, OrgKPK_IDKPK FROM KshOrgKPK ORDER BY 1", 2),
              (std::vector<std::string>{"1|90", "2|95", "3|95"}));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshOrgKPKEdt", 1), std::vector<std::string>{"0"});
}

TEST_F(GroupMaintenanceTest, TheNewGroupMenuAndTheGroupChoiceDriveTheCommands) {
    Execute(
        "INSERT INTO KshOrgGrp (OrgGrp_Rcd, OrgGrp_UpRcd, OrgGrp_Lev, OrgGrp_Cd, OrgGrp_Nm) VALUES (6, 0, 1, 'A',"
        " 'Школы')");
    // Popup menu 65888: a sub-group of the current group, or nothing when dismissed.
    Script().Press(1102).Type("code", "02").Type("name", "Сады").Press(kEventOk);
    // The menu's answer 1102 is handed on with the current group 6 and level 1, so the new group
    // gets parent 6 and level 2.
    EXPECT_EQ(Call<routines::f_NewGroupFromMenu_>(true, int32_t{6}, int8_t{1}), 1);
    Script().Close();
    EXPECT_EQ(Call<routines::f_NewGroupFromMenu_>(true, int32_t{6}, int8_t{1}), 0);
    const std::vector<std::string> groups = Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].substr(groups[1].find('|')), "|6|2|02|Сады");

    // The group choice: the chosen group receives the organisation; a cancelled choice moves none.
    Accepted(Organisation(1, 120, "Школа"));
    Host().transcript().Clear();
    // The script is queued before the call, because the choice window opens and closes inside it.
    Script().Type("groups", "6").Press(kEventOk);
    const int32_t marked[] = {1};
    EXPECT_EQ(Call<routines::f_MoveCommand_>(marked, 1u, int32_t{0}), 1);
    EXPECT_EQ(Rows("SELECT KshOrg_GrpRcd FROM KshOrg", 1), std::vector<std::string>{"6"});
    // Another group is picked before the cancel, so the unchanged 6 below shows that the selection
    // alone moves nothing.
    Script().Type("groups", "0").Press(kEventCancel);
    EXPECT_EQ(Call<routines::f_MoveCommand_>(marked, 1u, int32_t{6}), 0);
    EXPECT_EQ(Rows("SELECT KshOrg_GrpRcd FROM KshOrg", 1), std::vector<std::string>{"6"});

    // Without the right to move out of the group no choice is offered.
    EXPECT_EQ(Call<routines::f_MoveCommand_>(marked, 1u, int32_t{5}), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Доступ к данным | У вас нет прав на перемещение организаций из этой группы."});
}

TEST_F(GroupMaintenanceTest, TheLinkChoiceShowsOnlyTheCodePagesOfTheEditForm) {
    Accepted(Organisation(1, 120, "Школа"));
    Host().transcript().Clear();
    const int32_t marked[] = {1};
    // The states of the pages are checked while the window is open, and OK is pressed after that.
    Script()
        .Expect("main-page", "hidden")
        .Expect("executors-page", "hidden")
        .Expect("accounts-page", "hidden")
        .Expect("programme-codes-page", "enabled")
        .Expect("kdb-codes-page", "enabled")
        .Press(kEventOk);
    Host().boxes().PushAnswer(kAnswerYes);
    // The user agrees but no code was chosen, so nothing is added and the result is 0. The last
    // argument, false, brings the short question without the words about the selected
    // organisations.
    EXPECT_EQ(Call<routines::f_AddLinksCommand_>(marked, 1u, false), 0);
    // A cancelled choice asks nothing.
    Script().Press(kEventCancel);
    // No answer is queued this time: the cancel ends the command before the question, so the list
    // of boxes below still has one entry.
    EXPECT_EQ(Call<routines::f_AddLinksCommand_>(marked, 1u, false), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Добавление реквизитов | Добавить реквизиты?"});
}

}  // namespace
}  // namespace velta::test
