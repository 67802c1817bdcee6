// The estimates window's list: who sees which list mode and may edit, the working period, the menu's
// items, deleting a certificate with its audit, refusals before any form, and copies.
#include <chrono>
#include <cstdio>

#include "kavune/window_library.h"
#include "lantem/typical_operations.h"
#include "maltorn/boxes.h"
#include "network_tables.h"
#include "peldor/postings.h"
#include "storage/table_schema.h"
#include "system/system_layer.h"
#include "tervane_fixture.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

using Lines = std::vector<std::string>;

// The platform's day number of a date: days since 1876-12-31.
uint16_t Day(unsigned day, unsigned month, int year) {
    namespace chrono = std::chrono;
    const chrono::sys_days date = chrono::year{year} / chrono::month{month} / chrono::day{day};
    const chrono::sys_days epoch = chrono::year{1876} / chrono::month{12} / chrono::day{31};
    return static_cast<uint16_t>((date - epoch).count());
}
constexpr int kNew = 402;
constexpr int kCopy = 319;
using decl::maltorn::kAnswerYes;
constexpr int kPost = 281;
constexpr int kRecall = 275;
constexpr int kChooseSite = 994;

class EstimatesWindowTest : public TervaneTest {
protected:
    // Estimate 1 is a main plan with this unit's certificate 301 and its row; estimate 2 is neither
    // main nor initial plan, with certificate 302; estimate 3 is an approved main plan of use with
    // two rows, a certificate and a cell.
    void SetUp() override {
        Start();
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshOrg (bookmark INTEGER PRIMARY KEY, KshOrg_Rcd INTEGER, KshOrg_KPOL "
            "INTEGER, KshOrg_CdSte INTEGER, KshOrg_EDRPOU TEXT);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Nm, Tervane_GlPlan, Tervane_OrPlan, Tervane_Stt, Tervane_CdDoc,"
            " Tervane_Year, Tervane_View, Tervane_KDB, Tervane_KEKVDop, Tervane_NKEKV, Tervane_NoKEKV) VALUES"
            " (1, 'Основная', 1, 0, 0, 338, 2026, 0, 0, 0, 0, 0), (2, 'Прочая', 0, 0, 0, 338, 2026, 0, 0, 0, 0, 0),"
            " (3, 'План', 1, 0, 1, 338, 2026, 1, 1, 2210, 1, 1);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KRK, KshDet_SumY) VALUES"
            " (11, 1, 1, 0, 100), (31, 3, 1, 0, 300), (32, 3, 2, 0, 400);"
            "INSERT INTO KshCel (KshCel_Rcd, KshCel_DetRcd, KshCel_Col) VALUES (311, 31, 13);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_KRK, KshChng_CdDoc, KshChng_Portion,"
            " KshChng_Dt, KshChng_RcdNmr) VALUES (301, 1, 0, 336, '12', '2026-03-20', 9001),"
            " (302, 2, 0, 336, '13', '2026-03-21', 9002), (303, 3, 0, 336, '14', '2026-03-22', 9003);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KEKVRcd) VALUES (3011, 301, 1)");
    }

    // The window opens on the estimate: it closes on it once, and reopens there.
    void OpenOn(int row, host::UiScript& then) {
        Host().windows().script().Select("estimates", row).Close();
        Call<routines::f_RunEstimatesList_>();
        host::UiScript& script = Host().windows().script();
        while (!then.Empty()) script.Add(then.Next());
        Call<routines::f_RunEstimatesList_>();
    }
    Lines Column(const std::string& sql) { return Rows(sql, 1); }
};

TEST_F(EstimatesWindowTest, ListModeAndEditingFollowCentralManagementAndLevel) {
    struct Case {
        uint8_t central;
        uint8_t topLevel;
        uint8_t saved;
        int mode;
        bool mayEdit;
    };
    const Case cases[] = {{0, 0, 3, 3, true}, {0, 1, 1, 1, true},  {1, 1, 3, 0, true},
                          {1, 1, 1, 1, true}, {1, 0, 0, 2, false}, {1, 0, 3, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.central) + std::to_string(c.topLevel) + std::to_string(c.saved));
        const int access = Call<routines::f_ListAccess_>(c.central, c.topLevel, c.saved);
        EXPECT_EQ(access % 256, c.mode);
        EXPECT_EQ(access >= 256, c.mayEdit);
    }
}

TEST_F(EstimatesWindowTest, MonthZeroIsTheWholeYear) {
    const estimates::WorkingPeriod year = Call<routines::f_PeriodOf_>(int16_t{2026}, int16_t{0});
    const estimates::WorkingPeriod february = Call<routines::f_PeriodOf_>(int16_t{2026}, int16_t{2});
    EXPECT_EQ(year.begin, Day(1, 1, 2026));
    EXPECT_EQ(year.end, Day(31, 12, 2026));
    EXPECT_EQ(february.begin, Day(1, 2, 2026));
    EXPECT_EQ(february.end, Day(28, 2, 2026));
}

// Which items are disabled (flag 3 set) for a unit below the top level under central management, the
// top level, and a site without central management; the mode menu's checks and the check item 16.
TEST_F(EstimatesWindowTest, MenuItemsFollowTheWindowsState) {
    struct Case {
        const char* name;
        estimates::ListMenuState state;
        Lines disabled;
    };
    const Case cases[] = {
        {"unit",
         {.hasRecord = true,
          .approved = true,
          .unrestricted = true,
          .mayEdit = false,
          .central = true,
          .multiSite = true,
          .annualAllowed = true,
          .mode = 2,
          .level = 2},
         {"65856.338", "65856.318", "65856.319", "65856.322", "65780.376", "65780.377", "65780.378", "65856.281",
          "65856.275", "65856.274", "65856.279", "checked 65780.378", "hidden 65856.16"}},
        {"top",
         {.estimateGrid = true,
          .hasRecord = true,
          .approved = true,
          .unrestricted = true,
          .mayEdit = true,
          .central = true,
          .multiSite = true,
          .annualAllowed = true,
          .mode = 0,
          .level = 1},
         {"65856.11", "65780.378", "checked 65780.376"}},
        {"single site",
         {.hasRecord = false,
          .unrestricted = false,
          .mayEdit = true,
          .central = false,
          .multiSite = false,
          .annualAllowed = false,
          .mode = 1,
          .level = 2},
         {"65856.13", "65856.338", "65856.318", "65856.319", "65856.322", "65856.351", "64.994", "65780.378",
          "65856.281", "65856.275", "checked 65780.377", "hidden 65856.16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = CallsOf("KAVUNE.s_Mnu_ItemFlag_").size();
        Call<routines::f_UpdateListMenu_>(&c.state);
        Lines set;
        const Lines calls = CallsOf("KAVUNE.s_Mnu_ItemFlag_");
        for (size_t i = before; i < calls.size(); ++i) {
            int menu = 0, item = 0, bits = 0, on = 0;
            std::sscanf(calls[i].c_str(), "KAVUNE.s_Mnu_ItemFlag_(%d, %d, %d, %d)", &menu, &item, &bits, &on);
            if (on == 0) continue;
            const std::string name = std::to_string(menu) + "." + std::to_string(item);
            set.push_back(bits == 3 ? name : (bits == 8 ? "checked " : "hidden ") + name);
        }
        EXPECT_EQ(set, c.disabled);
    }
}

// A certificate goes after the question with its data; its number is given back and the deletion
// audited. A delete that fails gives back nothing and audits nothing.
TEST_F(EstimatesWindowTest, ACertificateIsDeletedFreedAndAuditedOnlyWhenTheDeleteCommitted) {
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        if (fails)
            Database().Execute(
                "CREATE TEMP TRIGGER keep BEFORE DELETE ON KshChanges BEGIN SELECT RAISE(ABORT, 'kept'); END");
        else
            Database().Execute("DROP TRIGGER keep");
        Host().boxes().PushAnswer(kAnswerYes);
        host::UiScript then;
        then.Select("changes", 1).Press(kEventDeleteRequest).Close();
        OpenOn(1, then);
        const Lines boxes = BoxTexts();
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Внимание! | Удалить изменения к смете и все её данные?"),
                  boxes.end());
        EXPECT_EQ(Column("SELECT count(*) FROM KshChanges WHERE KshChng_Rcd = 301"), Lines{fails ? "1" : "0"});
        EXPECT_EQ(Column("SELECT count(*) FROM KshChngDet WHERE ChngDet_ChngRcd = 301"), Lines{fails ? "1" : "0"});
        EXPECT_EQ(
            CallsOf("BRISEL.s_DeleteDocNumber_"),
            fails ? Lines{} : Lines{"BRISEL.s_DeleteDocNumber_(336, 9001, " + std::to_string(Day(20, 3, 2026)) + ")"});
        const auto& protocol = Host().windowLibrary().protocol();
        ASSERT_EQ(protocol.size(), fails ? 0u : 1u);
        if (!fails) {
            EXPECT_EQ(protocol[0].action, 30);
            EXPECT_EQ(protocol[0].docType, 730);
            EXPECT_EQ(protocol[0].text, "12 от 20.03.2026");
            EXPECT_EQ(protocol[0].record, 301u);
        }
    }
}

// An estimate with a certificate the window shows cannot go.
TEST_F(EstimatesWindowTest, AnEstimateWithItsUnitsCertificateStays) {
    host::UiScript then;
    then.Select("estimates", 1).Press(kEventDeleteRequest).Close();
    OpenOn(1, then);
    EXPECT_EQ(BoxTexts(), Lines{"Внимание! | Невозможно удалить смету. \r\n По ней есть изменения!"});
    EXPECT_EQ(Column("SELECT count(*) FROM Tervane WHERE Tervane_Rcd = 1"), Lines{"1"});
}

TEST_F(EstimatesWindowTest, ACertificateNeedsAMainOrInitialEstimate) {
    host::UiScript then;
    then.Select("changes", 1).Press(kNew).Close();
    OpenOn(2, then);
    EXPECT_EQ(BoxTexts(), Lines{"Ошибка | Изменение может быть добавлено только к сметам со статусами Главный или "
                                "Первоначальный"});
    EXPECT_EQ(Column("SELECT count(*) FROM KshChanges"), Lines{"3"});
}

// A copy of an approved plan of use, under the name its form offers: approved, neither main nor
// initial, with every kind and KEKV setting and the rows, without certificates or cells. A user who
// may not edit copies nothing.
TEST_F(EstimatesWindowTest, ACopyCarriesTheHeaderAndRowsOnlyForAUserWhoMayEdit) {
    const std::string copies =
        "SELECT Tervane_Nm || '|' || Tervane_Stt || '|' || Tervane_GlPlan || '|' || Tervane_OrPlan || '|' || "
        "Tervane_View || '|' || Tervane_KDB || '|' || Tervane_KEKVDop || '|' || Tervane_NKEKV || '|' || "
        "Tervane_NoKEKV || '|' || (SELECT group_concat(KshDet_KEKVRcd || ':' || KshDet_SumY) FROM KshDet WHERE "
        "KshDet_KshRcd = Tervane_Rcd) || '|' || (SELECT count(*) FROM KshChanges WHERE KshChng_KshRcd = Tervane_Rcd)"
        " FROM Tervane WHERE Tervane_Rcd > 3";
    host::UiScript then;
    then.Select("estimates", 3).Press(kCopy).Press(kAnswerYes).Close();
    OpenOn(3, then);
    EXPECT_EQ(Column(copies), Lines{"Копия План|1|0|0|1|1|2210|1|1|1:300.0,2:400.0|0"});
    EXPECT_EQ(Column("SELECT count(*) FROM KshCel"), Lines{"1"});

    Database().Execute(
        "DELETE FROM Tervane WHERE Tervane_Rcd > 3; INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES"
        " ('Central_Manag', '1'); INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_EDR) VALUES (1, '111');"
        " INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU) VALUES (1, 77, '111')");
    host::UiScript refused;
    refused.Select("estimates", 3).Press(kCopy).Close();
    OpenOn(3, refused);
    EXPECT_EQ(Column(copies), Lines{});
}

// A copy whose rows cannot be written leaves no estimate behind.
TEST_F(EstimatesWindowTest, ACopyIsWrittenWholeOrNotAtAll) {
    Database().Execute("CREATE TEMP TRIGGER kept BEFORE INSERT ON KshDet BEGIN SELECT RAISE(ABORT, 'kept'); END");
    host::UiScript then;
    then.Select("estimates", 3).Press(kCopy).Press(kAnswerYes).Close();
    OpenOn(3, then);
    EXPECT_EQ(Column("SELECT count(*) FROM Tervane WHERE Tervane_Rcd > 3"), Lines{"0"});
    EXPECT_EQ(Column("SELECT count(*) FROM KshDet"), Lines{"3"});
}

// A monthly estimate saved from its header form is offered the year sums of the annual estimate of
// its year and kinds, and takes them on a yes; a site that does not check year sums is not asked.
TEST_F(EstimatesWindowTest, ASavedMonthlyEstimateIsOfferedTheAnnualSums) {
    Host().system().SetClock(velta::SystemTime{2026, 6, 1, 15, 9, 0, 0, 0});
    Database().Execute(
        "CREATE TABLE IF NOT EXISTS KshNst (bookmark INTEGER PRIMARY KEY, KshNst_OrgFlg INTEGER);"
        "INSERT INTO KshNst VALUES (1, 1);"
        "INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('sUnoOp_DatSmR', '1');"
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_Nm, Tervane_Detail, Tervane_Year, Tervane_View, Tervane_Fond,"
        " Tervane_Bjt, Tervane_GlPlan, Tervane_OrPlan, Tervane_KEKVDop, Tervane_SKEKV, Tervane_CdDoc) VALUES"
        " (10, 'Годовая', 1, 2026, 0, 0, 2, 0, 0, 0, 1, 338);"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KRK, KshDet_SumY) VALUES"
        " (101, 10, 1, 0, 500);"
        "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, payek_cd, PayEK_TypPar) VALUES (1, 0, '2210', 2)");
    const std::string question = "Внимание! Вопрос: | Перенести суммы из годовой сметы ?";
    struct Case {
        const char* what;
        bool yearSumsChecked;
        std::vector<int> answers;
        Lines boxes;
        Lines rows;  // the new estimate's KEKV and annual sum
    };
    const Case cases[] = {
        {"yes", true, {kAnswerYes}, {question}, {"1|500.0"}},
        {"no", true, {60418}, {question}, {}},
        {"year sums not checked", false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.yearSumsChecked)
            Database().Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('sUnoOp_NoProv', '1')");
        Database().Execute("DELETE FROM Tervane WHERE Tervane_Nm = 'Новая'");
        for (const int answer : c.answers) Host().boxes().PushAnswer(answer);
        const size_t shown = Boxes().size();
        host::UiScript then;
        then.Press(kNew).Type("name", "Новая").Check("short-kekv", true).Press(kAnswerYes).Close();
        OpenOn(1, then);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(Column("SELECT KshDet_KEKVRcd || '|' || KshDet_SumY FROM KshDet INNER JOIN Tervane ON Tervane_Rcd ="
                         " KshDet_KshRcd WHERE Tervane_Nm = 'Новая'"),
                  c.rows);
    }
}

// The window binds its frame to its page and presents the estimate list's six flag columns as check
// marks.
TEST_F(EstimatesWindowTest, TheWindowBindsItsPageAndPresentsTheFlagColumns) {
    host::UiScript then;
    then.Close();
    OpenOn(1, then);
    EXPECT_EQ(CallsOf("window.BindFramePage").front(), "window.BindFramePage(0x2000002, \"KSH\\wTervaneRas\")");
    const Lines presented = CallsOf("window.ColumnPresentation");
    ASSERT_GE(presented.size(), 6u);
    EXPECT_EQ(Lines(presented.begin(), presented.begin() + 6),
              (Lines{"window.ColumnPresentation(0x9000014, 12, 1)", "window.ColumnPresentation(0x9000014, 13, 1)",
                     "window.ColumnPresentation(0x9000014, 15, 1)", "window.ColumnPresentation(0x9000014, 16, 1)",
                     "window.ColumnPresentation(0x9000014, 19, 1)", "window.ColumnPresentation(0x9000014, 20, 1)"}));
}

// The year combo offers the years from the first accounting period's to five years after the server
// date's; a year picked or typed among them becomes the list's, any other leaves the list's year.
TEST_F(EstimatesWindowTest, TheYearComboOffersTheYearsFromTheFirstPeriodToFiveYearsOn) {
    Database().Execute("INSERT INTO AccPeriod (Prd_Kind, Prd_Dat) VALUES (7, '2025-01-01'), (7, '2024-01-01')");
    Host().system().SetClock(velta::SystemTime{2026, 6, 1, 15, 9, 0, 0, 0});
    struct Case {
        const char* what;
        bool typed;
        const char* year;
        int16_t listYear;
        bool offered;
    };
    const Case cases[] = {
        {"the first period's year", false, "2024", 2024, true},  {"five years on", false, "2031", 2031, true},
        {"before the first period", false, "2023", 2026, false}, {"after five years", false, "2032", 2026, false},
        {"typed among them", true, "2030", 2030, true},          {"typed after five years", true, "2032", 2026, true},
        {"typed, not a year", true, "20x6", 2026, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::UiScript& script = Host().windows().script();
        if (c.typed)
            script.Type("year", c.year);
        else
            script.Pick("year", c.year);
        script.Close();
        Call<routines::f_RunEstimatesList_>();
        EXPECT_EQ(State().values->year, c.listYear);
        EXPECT_EQ(Host().windows().TakeScriptFailure(), !c.offered);
    }
}

// Posting and recall of an approved document take the focused grid's document: the run opens under
// the storage place of its kind and the recall asks PELDOR about that document's rows only.
TEST_F(EstimatesWindowTest, PostingAndRecallTakeTheFocusedGridsDocument) {
    Database().Execute("DROP TABLE KshOrg");  // the network's own table, whose names the postings read
    storage::EnsureTable(Database(), "main", storage::SchemaOf(network::g_kshOrgTable));
    Database().Execute(
        "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL) VALUES (7, 0);"
        "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd, SysKbk_BCd) VALUES (11, '0611010', 0);"
        "UPDATE Tervane SET Tervane_Stt = 1 WHERE Tervane_Rcd = 1; UPDATE KshChanges SET KshChng_Stt = 1;"
        "UPDATE KshDet SET KshDet_Sum1 = 10, KshDet_OrgRcd = 7, KshDet_KPKVRcd = 11;"
        "UPDATE KshChngDet SET ChngDet_Sum1 = 5, ChngDet_SumY = 5, ChngDet_KRK = 0, ChngDet_OrgRcd = 7,"
        " ChngDet_KPKVRcd = 11");
    host::AddStoragePlace(2, 40, 0x10);
    host::AddStoragePlace(6, 60, 0x10);
    struct Case {
        const char* grid;
        const char* run;
        const char* asked;
    };
    const Case cases[] = {{"estimates", "PELDOR.f_Entry_Trans_(40, 0)", "PELDOR.f_Entry_GetDocStt_(338, 1, 11)"},
                          {"changes", "PELDOR.f_Entry_Trans_(60, 0)", "PELDOR.f_Entry_GetDocStt_(336, 301, 3011)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        Host().transcript().Clear();
        for (const int command : {kPost, kRecall}) {
            Host().boxes().PushAnswer(kAnswerYes);
            host::UiScript then;
            then.Select(c.grid, 1).Press(command).Close();
            OpenOn(1, then);
        }
        EXPECT_EQ(CallsOf("PELDOR.f_Entry_Trans_"), Lines{c.run});
        EXPECT_EQ(CallsOf("PELDOR.f_Entry_GetDocStt_"), Lines{c.asked});
        EXPECT_EQ(BoxTexts(), (Lines{"Проведение в главную книгу | Провести все строки документа в главную книгу?",
                                     "Проведение в главную книгу | Операция завершена.",
                                     "Проведение в главную книгу | Отозвать все строки документа из главной книги?",
                                     "Проведение в главную книгу | Операция завершена."}));
    }
}

// A multi-site user chooses the site in its dictionary; without Molvex loaded only the window's
// lists are read anew. A single site offers no choice.
TEST_F(EstimatesWindowTest, OnlyAMultiSiteUserChoosesASite) {
    for (const uint8_t multiSite : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int{multiSite});
        Host().systemInfo().multiSite = multiSite;
        Host().transcript().Clear();
        host::UiScript then;
        then.Press(kChooseSite).Close();
        OpenOn(1, then);
        const Lines notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "DALPIN: site 1 chosen"), multiSite);
    }
}

// In change mode the form lists the certificates; the marks of an earlier run go at its opening and
// those the user set are kept on the server for the station when it closes.
TEST_F(EstimatesWindowTest, TheParameterFormKeepsTheMarkedCertificatesOnTheServer) {
    Database().Execute("INSERT INTO SrvMarks (Mark_Set, Mark_Station, Mark_Rcd) VALUES (2977, 1, 999), (2977, 2, 998)");
    Host().windows().script().Mark("certificates", 2).Press(kAnswerYes);
    EXPECT_EQ(Call<routines::f_RunImportParameterForm_>(uint8_t{1}), kAnswerYes);
    EXPECT_EQ(
        Column("SELECT ServerMrk_Sess || ':' || ServerMrk_Rcd FROM ServerMrk WHERE ServerMrk_Type = 2977 ORDER BY 1"),
        (Lines{"1:302", "2:998"}));
}

// The list's commands 16 and 11 run the checks of estimate sums: the year has no annual estimate, and
// nothing differs between the levels. Command 16 is offered where annual estimates are kept.
TEST_F(EstimatesWindowTest, CommandsSixteenAndElevenRunTheChecks) {
    Database().Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('sUnoOp_DatSmR', '1')");
    host::UiScript then;
    then.Select("estimates", 1).Press(16).Press(11).Close();
    OpenOn(1, then);
    EXPECT_EQ(BoxTexts(), Lines{"Внимание! | Отсутствует годовая смета!"});
    Lines hints;
    for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
        if (note.rfind("hint", 0) == 0) hints.push_back(note);
    EXPECT_EQ(hints, (Lines{"hint opened: QZSYS:HLP\\PRD", "hint cleared",
                            "hint: <center><b>Обнаружены расхождения сумм:</b></center>",
                            "hint:  ", "hint: Бюджет:", "hint shown (60417)", "hint closed"}));
}

}  // namespace
}  // namespace velta::test
