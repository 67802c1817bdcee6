// The maintenance of organisations over pending rows: additions, changes and closings pass through
// KshOrgEdt and reach KshOrg only when accepted; removal keeps organisations that documents name.
#include <string>
#include <vector>

#include "maintenance_fixture.h"
#include "system/system_layer.h"

namespace velta::test {
namespace {

using decl::maltorn::kAnswerYes;

// One database carries organisation 1 through addition, change and closing, so each step starts
// from the rows the previous one left. Pending() lists a record and its operation: 1 is an
// addition, 3 a change, 4 a closing.
TEST_F(OrganisationMaintenanceTest, PendingRowsReachTheNetworkOnlyWhenAccepted) {
    ASSERT_EQ(Write(Organisation(1, 120, "Школа"), 1), 1);
    EXPECT_EQ(Pending(), std::vector<std::string>{"1|1"});
    // The second write asks for operation 3, but the row keeps 1 because KshOrg has no
    // organisation 1 to change yet. Only the name is replaced, and acceptance then inserts the
    // newer one.
    ASSERT_EQ(Write(Organisation(1, 120, "Школа №1"), 3), 1);
    EXPECT_EQ(Pending(), std::vector<std::string>{"1|1"}) << "an addition edited again stays an addition";
    EXPECT_EQ(Organisations(), std::vector<std::string>{});
    EXPECT_EQ(Accept({1}), 1);
    // The last column is the closing date. 1876-12-31 is what it reads while the organisation has
    // not been closed, as for organisation 2 further down.
    EXPECT_EQ(Organisations(), std::vector<std::string>{"1|120|Школа №1|1876-12-31"});
    EXPECT_EQ(Pending(), std::vector<std::string>{});

    // A new counterparty alone reaches the accepted row at once and makes no pending row.
    network::OrgEdtRecord counterparty = Organisation(1, 120, "Школа №1");
    counterparty.org.ptnRcd = 77;
    // The flags are dataChanged false and counterpartyChanged true; this pair is what bypasses
    // KshOrgEdt. With the flags swapped, as in the next call, the edit waits as a pending row.
    EXPECT_EQ(Call<routines::f_StoreEdited_>(&counterparty, false, true), 1);
    EXPECT_EQ(Rows("SELECT KshOrg_PtnRcd FROM KshOrg", 1), std::vector<std::string>{"77"});
    EXPECT_EQ(Pending(), std::vector<std::string>{});

    // A change of short name and net code: two history rows of the old values, the documents of
    // the opening year renumbered. Another organisation's pending change records nothing.
    Accepted(Organisation(2, 130, "Сад"));
    // The accepted organisation opened on 05.11.2024, so a document of 2024 falls in its opening
    // year and must follow the code from 120 to 121.
    Execute("INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_KRK) VALUES (1, 2024, 120)");
    const network::OrgEdtRecord changed = Organisation(1, 121, "Лицей");
    ASSERT_EQ(Call<routines::f_StoreEdited_>(&changed, true, false), 1);
    // This change is left unaccepted on purpose: its pending row must survive the acceptance of
    // organisation 1 and add nothing to the history.
    ASSERT_EQ(Write(Organisation(2, 130, "Ясли"), 3), 1);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"1|3", "2|3"}));
    // The date form opens inside Accept, so its input has to be queued beforehand. The acceptance
    // of the addition above needed no such script.
    Script().Type("date", "01.03.2025").Press(kEventOk);
    EXPECT_EQ(Accept({1}), 1);
    // The time of day is cut off because it comes from the clock and is checked in the next test.
    // DISTINCT yielding one row shows that both history rows share a date.
    EXPECT_EQ(Rows("SELECT DISTINCT substr(KshHistory_Date, 1, 10) FROM KshHistory", 1),
              std::vector<std::string>{"2025-03-01"});
    // Each row holds the value before the change: a text field fills KshHistory_Valstr and leaves
    // the number 0, a numeric one fills KshHistory_ValNum and leaves the text empty. Thus the code
    // gives 120, not 121, and the name Школа №1, not Лицей.
    EXPECT_EQ(Rows("SELECT KshHistory_IDTab, KshHistory_Key1, KshHistory_IDField, KshHistory_Valstr,"
                   " KshHistory_ValNum, KshHistory_Flag FROM KshHistory ORDER BY KshHistory_IDField",
                   6),
              (std::vector<std::string>{"2477|1|KshOrg_KPOL||120|3", "2477|1|KshOrg_ShNm|Школа №1|0|3"}));
    EXPECT_EQ(Rows("SELECT Tervane_KRK FROM Tervane", 1), std::vector<std::string>{"121"});
    EXPECT_EQ(Pending(), std::vector<std::string>{"2|3"});

    // Closing: an accepted organisation gets the server date when none was given; a pending
    // addition closed before acceptance leaves no trace.
    ASSERT_EQ(Write(Organisation(3, 140, "Клуб"), 1), 1);
    // Unlike a change, a closing does replace the operation of a pending addition: 3|1 becomes
    // 3|4.
    ASSERT_EQ(Write(Organisation(3, 140, "Клуб"), 4), 1);
    ASSERT_EQ(Write(Organisation(1, 121, "Лицей"), 4), 1);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"1|4", "2|3", "3|4"}));
    // The result counts pending rows dealt with, not organisations closed in KshOrg: organisation
    // 3 is included although it never got there.
    EXPECT_EQ(Accept({1, 3}), 2);
    // The expected date is read from the database, since the closing date comes from the server.
    const std::string today = Rows("SELECT date('now')", 1).front();
    EXPECT_EQ(Organisations(), (std::vector<std::string>{"1|121|Лицей|" + today, "2|130|Сад|1876-12-31"}));
    EXPECT_EQ(Pending(), std::vector<std::string>{"2|3"});
    // The question comes once per acceptance, not once per organisation: accepting 1 and 3
    // together asks a single time. Accepted() for organisation 2 accounts for the question beyond
    // the three direct Accept calls.
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Подтверждение изменений | Принять изменения для выделенных учреждений?",
                                        "Подтверждение изменений | Принять изменения для выделенных учреждений?",
                                        "Подтверждение изменений | Принять изменения для выделенных учреждений?",
                                        "Подтверждение изменений | Принять изменения для выделенных учреждений?"}));
}

// The history's time stamp is the closing date asked with the server's time of day, as the clock
// sets both, not the workstation's.
TEST_F(OrganisationMaintenanceTest, TheHistoryStampTakesTheServersTimeOfDay) {
    // The fields run year, month, weekday, day, then the time: 5 March 2026, 23:59:31. The day
    // differs from the one typed below, so a stamp taking its date from the clock would show.
    Host().system().SetClock(SystemTime{2026, 3, 4, 5, 23, 59, 31, 0});
    Accepted(Organisation(1, 120, "Школа"));
    ASSERT_EQ(Write(Organisation(1, 120, "Лицей"), 3), 1);
    Script().Type("date", "01.03.2025").Press(kEventOk);
    EXPECT_EQ(Accept({1}), 1);
    // The expected stamp joins the typed 2025-03-01 with 23:59:31 from the clock.
    EXPECT_EQ(Rows("SELECT DISTINCT KshHistory_Date FROM KshHistory", 1),
              std::vector<std::string>{"2025-03-01 23:59:31"});
}

// The edit alters both the net code and the short name, so acceptance has documents to renumber as
// well as a row to update. When the row's update is refused, neither the new code nor a history
// row may remain.
TEST_F(OrganisationMaintenanceTest, AFailedUpdateLeavesDocumentsAndPendingRowAsTheyWere) {
    Accepted(Organisation(1, 120, "Школа"));
    // The trigger fires only for updates that set KshOrg_ShNm, so the insert made by Accepted() is
    // not affected. RAISE(ABORT) undoes just the failing statement and leaves the transaction
    // open; anything written earlier in it goes only if the caller rolls back.
    Execute(
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_KRK) VALUES (1, 2024, 120);"
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE OF KshOrg_ShNm ON KshOrg BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_EQ(Write(Organisation(1, 121, "Лицей"), 3), 1);
    Script().Press(kEventCancel);
    EXPECT_EQ(Accept({1}), 0);
    EXPECT_EQ(Rows("SELECT Tervane_KRK FROM Tervane", 1), std::vector<std::string>{"120"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshHistory", 1), std::vector<std::string>{"0"});
    // The pending row has to stay, or the user's edit would be lost with the failed acceptance.
    EXPECT_EQ(Pending(), std::vector<std::string>{"1|3"});
}

// Links have pending tables of their own, and acceptance handles them even when the organisation
// has no pending row.
TEST_F(OrganisationMaintenanceTest, LinksFollowAcceptanceAndCancelKeepsKpkvLinks) {
    Accepted(Organisation(1, 120, "Школа"));
    // Operation 4 on row 7 asks for the existing link to be removed, operation 1 on rows 8 and 9
    // for new ones to be added. Accepted links keep the record numbers of their pending rows.
    Execute(
        "INSERT INTO KshOrgKVV (OrgKVV_Rcd, OrgKVV_IDOrg, OrgKVV_IDKVV) VALUES (7, 1, 70);"
        "INSERT INTO KshOrgKVVEdt (OrgKVVE_Rcd, OrgKVVE_IDOrg, OrgKVVE_IDKVV, OrgKVVE_Oper) VALUES (7, 1, 70, 4),"
        " (8, 1, 80, 1);"
        "INSERT INTO KshOrgKPKEdt (OrgKPKE_Rcd, OrgKPKE_IDOrg, OrgKPKE_IDKVV, OrgKPKE_Oper) VALUES (9, 1, 90, 1)");
    EXPECT_EQ(Accept({1}), 0) << "no pending row of the organisation itself";
    // Link 7 is gone, while 8 and 9 have moved to the tables of their kinds. The pending column
    // OrgKPKE_IDKVV supplies OrgKPK_IDKPK, despite the difference in names.
    EXPECT_EQ(Rows("SELECT OrgKVV_Rcd, OrgKVV_IDKVV FROM KshOrgKVV UNION ALL SELECT OrgKPK_Rcd, OrgKPK_IDKPK FROM"
                   " KshOrgKPK ORDER BY 1",
                   2),
              (std::vector<std::string>{"8|80", "9|90"}));
    // Applied link rows must leave the pending tables, or the next acceptance would meet them
    // again.
    EXPECT_EQ(Rows("SELECT (SELECT COUNT(*) FROM KshOrgKVVEdt) + (SELECT COUNT(*) FROM KshOrgKPKEdt)", 1),
              std::vector<std::string>{"0"});

    ASSERT_EQ(Write(Organisation(1, 120, "Лицей"), 3), 1);
    Execute(
        "INSERT INTO KshOrgKVVEdt (OrgKVVE_Rcd, OrgKVVE_IDOrg, OrgKVVE_IDKVV, OrgKVVE_Oper) VALUES (10, 1, 100, 1);"
        "INSERT INTO KshOrgKPKEdt (OrgKPKE_Rcd, OrgKPKE_IDOrg, OrgKPKE_IDKVV, OrgKPKE_Oper) VALUES (11, 1, 110, 1)");
    // The routine takes an array and a count; with nothing marked, the current organisation is
    // passed as an array of one.
    const int32_t current = 1;
    Host().boxes().PushAnswer(kAnswerYes);
    EXPECT_EQ(Call<routines::f_CancelChanges_>(&current, 1u, false), 1);
    EXPECT_EQ(Pending(), std::vector<std::string>{});
    // Cancelling drops the pending row of the organisation and its pending KVV links, but the
    // pending KPK link stays and can still be accepted later.
    EXPECT_EQ(Rows("SELECT 'kvv', COUNT(*) FROM KshOrgKVVEdt UNION ALL SELECT 'kpk', COUNT(*) FROM KshOrgKPKEdt", 2),
              (std::vector<std::string>{"kvv|0", "kpk|1"}));
    EXPECT_EQ(BoxTexts().back(), "Отмена изменений | Отменить изменения?");
}

// Both organisations are accepted, but only the second has a pending row, so one command has to
// write to two different tables.
TEST_F(OrganisationMaintenanceTest, DatesGoToThePendingRowOrStraightToTheOrganisation) {
    Accepted(Organisation(1, 120, "Школа"));
    Accepted(Organisation(2, 130, "Сад"));
    ASSERT_EQ(Write(Organisation(2, 130, "Ясли"), 3), 1);
    const int32_t marked[] = {1, 2};
    // A date field is enabled only by its own check box: ticking the opening leaves the closing
    // disabled, and only the opening is written.
    Script()
        .Expect("opening", "disabled")
        .Expect("closing", "disabled")
        .Check("use-opening", true)
        .Expect("opening", "enabled")
        .Expect("closing", "disabled")
        .Type("opening", "24.05.2025")
        .Press(kEventOk);
    // The answer is 1 for two organisations: it tells that the form was confirmed and is not a
    // count. Cancelling gives 0.
    EXPECT_EQ(Call<routines::f_ChangeDatesCommand_>(marked, 2u), 1);
    // The closing date as preset: the last 31 December before the server's month 12.
    Script().Check("use-closing", true).Press(kEventOk);
    EXPECT_EQ(Call<routines::f_ChangeDatesCommand_>(marked, 2u), 1);
    // The typed 01.01.2020 must appear in neither table below, which proves that Cancel discards
    // it.
    Script().Check("use-opening", true).Type("opening", "01.01.2020").Press(kEventCancel);
    EXPECT_EQ(Call<routines::f_ChangeDatesCommand_>(marked, 2u), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // In March 2026 this gives 2025-12-31, and in December 2026 it gives 2026-12-31, so the
    // expectation holds whenever the test runs.
    const std::string closing = Rows(
                                    "SELECT CASE WHEN strftime('%m', 'now') = '12' THEN strftime('%Y', 'now')"
                                    " ELSE strftime('%Y', 'now') - 1 END || '-12-31'",
                                    1)
                                    .front();
    // Organisation 2 keeps its old dates here because its new ones went to the pending row, which
    // still carries operation 3. The opening set by the first command survives the second, which
    // changed only the closing.
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd, KshOrg_DtBeg, KshOrg_DtEnd FROM KshOrg ORDER BY 1", 3),
              (std::vector<std::string>{"1|2025-05-24|" + closing, "2|2024-11-05|1876-12-31"}));
    EXPECT_EQ(Rows("SELECT OrgEdt_Rcd, OrgEdt_DtBeg, OrgEdt_DtEnd, OrgEdt_Oper FROM KshOrgEdt", 4),
              std::vector<std::string>{"2|2025-05-24|" + closing + "|3"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM KshHistory", 1), std::vector<std::string>{"0"});
}

// The user has the right to group 6 but not to group 5. A refused call shows its box and returns
// before writing a pending row.
TEST_F(OrganisationMaintenanceTest, RightsOfTheGroupAreCheckedBeforeAnythingChanges) {
    network::OrgEdtRecord prepared{};
    EXPECT_FALSE(Call<routines::f_PrepareNew_>(int32_t{5}, &prepared));
    EXPECT_TRUE(Call<routines::f_PrepareNew_>(int32_t{6}, &prepared));
    EXPECT_EQ(prepared.org.grpRcd, 6);
    EXPECT_STREQ(prepared.org.krk, "0");
    EXPECT_TRUE(Call<routines::f_PrepareNew_>(int32_t{0}, &prepared)) << "group 0 needs no right";
    const network::OrgEdtRecord closed = Organisation(1, 120, "Школа", 5);
    EXPECT_EQ(Call<routines::f_CloseOrganisation_>(&closed), 0);
    EXPECT_EQ(Pending(), std::vector<std::string>{});
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Доступ к данным | У вас нет прав на создание организаций в этой группе.",
                                        "Доступ к данным | У вас нет прав на удаление организации из этой группы."}));
}

// Each organisation tests one case: 1 has estimate rows, 2 has change rows, 3 is in a group
// without the right, 4 can go, and 5 is not marked.
TEST_F(OrganisationMaintenanceTest, RemovalKeepsOrganisationsThatDocumentsOrRightsHold) {
    Accepted(Organisation(1, 120, "Школа"));
    Accepted(Organisation(2, 130, "Сад"));
    Accepted(Organisation(3, 140, "Клуб", 5));
    Accepted(Organisation(4, 150, "Ясли", 6));
    Accepted(Organisation(5, 160, "Лицей"));
    // Organisation 4 gets a pending change, links and an account, so that its removal has
    // dependent rows to take along.
    ASSERT_EQ(Write(Organisation(4, 150, "Ясли №2", 6), 3), 1);
    Execute(
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_OrgRcd) VALUES (1, 1);"
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_OrgRcd) VALUES (1, 2);"
        "INSERT INTO KshOrgKVV (OrgKVV_Rcd, OrgKVV_IDOrg, OrgKVV_IDKVV) VALUES (1, 4, 70);"
        "INSERT INTO KshOrgKDB (OrgKDB_Rcd, OrgKDB_IDOrg, OrgKDB_IDKDB) VALUES (1, 4, 70);"
        "INSERT INTO KshOrgSch (OrgSch_Rcd, OrgSch_RcdOrg) VALUES (1, 4)");
    // Accepting the organisations above also writes to the transcript; clearing it leaves only the
    // removal's lines.
    Host().transcript().Clear();
    Host().boxes().PushAnswer(kAnswerYes);
    const int32_t marked[] = {1, 2, 3, 4};
    EXPECT_EQ(Call<routines::f_RemoveMarked_>(marked, 4u), 1);
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd FROM KshOrg ORDER BY 1", 1), (std::vector<std::string>{"1", "2", "3", "5"}));
    EXPECT_EQ(Rows("SELECT (SELECT COUNT(*) FROM KshOrgEdt) + (SELECT COUNT(*) FROM KshOrgKVV) + (SELECT COUNT(*)"
                   " FROM KshOrgKDB) + (SELECT COUNT(*) FROM KshOrgSch)",
                   1),
              std::vector<std::string>{"0"});
    const auto kept = [](const std::string& name) {
        return "hint: Организация " + name +
               " не может быть удалена, поскольку существуют записи в сметах или справках изменений.";
    };
    // The protocol follows the order of the marks. Refusals for documents name the organisation,
    // the one for rights does not, and the total of 1 is organisation 4.
    EXPECT_EQ(Hints(), (std::vector<std::string>{
                           "hint opened: QZSYS:HLP\\PRD", "hint cleared", "hint: Протокол удаления организаций. ",
                           "hint:  ", kept("Учреждение 1"), kept("Учреждение 2"),
                           "hint: У вас нет прав на удаление организации из этой группы.",
                           "hint:  ", "hint: Всего удалено:   1", "hint shown (60417)", "hint closed"}));

    // 848 leaves the one with estimate rows; the one with change rows fails in the server and
    // is not counted.
    Host().boxes().PushAnswer(kAnswerYes);
    // The two removed are 3 and 5. Organisation 3 goes here although the marked removal refused it
    // for its group.
    EXPECT_EQ(Call<routines::f_RemoveUnused_>(), 2);
    EXPECT_EQ(Rows("SELECT KshOrg_Rcd FROM KshOrg ORDER BY 1", 1), (std::vector<std::string>{"1", "2"}));

    Host().transcript().Clear();
    // With a count of 0 the routine warns and returns before asking, so no answer is queued.
    EXPECT_EQ(Call<routines::f_RemoveMarked_>(marked, 0u), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Внимание | Для удаления организаций необходимо отметить записи"});
}

TEST_F(OrganisationMaintenanceTest, EachRemovedOrganisationLeavesAnAuditLine) {
    Accepted(Organisation(1, 120, "Школа"));
    Accepted(Organisation(2, 130, "Сад"));
    Execute("INSERT INTO KshDet (KshDet_Rcd, KshDet_OrgRcd) VALUES (1, 2)");
    Host().boxes().PushAnswer(kAnswerYes);
    const int32_t marked[] = {1, 2};
    EXPECT_EQ(Call<routines::f_RemoveMarked_>(marked, 2u), 1);
    // The whole list is compared, so organisation 2, held by its estimate row, must leave no line.
    // The text joins the short name and the opening date.
    EXPECT_EQ(g_auditLines, std::vector<std::string>{"30|730|Школа от 05.11.2024|1"});
}

}  // namespace
}  // namespace velta::test
