// The expenditure window's list: deleting an estimate with its checks, the remembered estimate and
// the menu's items of the current record.
#include "kavune/window_library.h"
#include "maltorn/boxes.h"
#include "peldor/postings.h"
#include "tervane_fixture.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

using Lines = std::vector<std::string>;

constexpr int kDelete = 60467;
constexpr int kYes = 60417;
constexpr int kNo = 60418;
constexpr int32_t kOwnNetCode = 63;

class ExpenditureListTest : public TervaneTest {
protected:
    // Estimates 1..6 in the list's order: 1 approved with a posted row, 2 with a posted row, 3 with a
    // certificate of this unit, 4 with one of another unit, 5 with rows of units 201 to 203 (sites 7
    // to 9, the user reaches 7 and 8), 6 with a row of its own.
    void SetUp() override {
        Start();
        State().values->myNetCd = kOwnNetCode;
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshOrg (bookmark INTEGER PRIMARY KEY, KshOrg_Rcd INTEGER, KshOrg_KPOL "
            "INTEGER, KshOrg_CdSte INTEGER);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Nm, Tervane_Stt, Tervane_CdDoc, Tervane_Year) VALUES"
            " (1, 'Первая', 1, 338, 2026), (2, 'Вторая', 0, 338, 2026), (3, 'Третья', 0, 338, 2026),"
            " (4, 'Четвертая', 0, 338, 2026), (5, 'Пятая', 0, 338, 2026), (6, 'Шестая', 0, 338, 2026);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd) VALUES (11, 1, 63, 1),"
            " (21, 2, 63, 1), (31, 3, 63, 1), (51, 5, 201, 1), (52, 5, 202, 1), (53, 5, 203, 1), (54, 5, 63, 1),"
            " (55, 5, 202, 2), (61, 6, 63, 1);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_KRK, KshChng_CdDoc) VALUES"
            " (301, 3, 63, 336), (401, 4, 99, 336);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_CdSte) VALUES (1, 201, 7), (2, 202, 8), (3, 203, 9);"
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_Nm) VALUES (7, '007', 'Север'), (8, '008', 'Юг'),"
            " (9, '009', 'Запад');"
            "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_CdUsr) VALUES (7, 34, 1), (8, 34, 1), (9, 34, 2)");
        Host().postings().SetDocState(338, 1, 1, 11);
        Host().postings().SetDocState(338, 2, 1, 21);
    }

    Lines Estimates() {
        return Rows("SELECT group_concat(Tervane_Rcd) FROM (SELECT Tervane_Rcd FROM Tervane ORDER BY 1)", 1);
    }
    Lines Hints() {
        Lines hints;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("hint")) hints.push_back(note);
        return hints;
    }
};

struct DeleteCase {
    int row;
    std::vector<int> answers;  // of the questions, then of the hint window
    Lines boxes;
    const char* left;
};

TEST_F(ExpenditureListTest, AnEstimateGoesOnlyPastEveryCheckAndAYes) {
    const std::string question = "Внимание! | Удалить смету и все её данные?";
    const DeleteCase cases[] = {
        {1,
         {},
         {"Внимание! | Невозможно удалить утвержденную смету!",
          "Внимание! | Документ содержит строки,\r\nпроведенные в главную книгу.\r\nУдаление отменено."},
         "1,2,3,4,5,6"},
        {2,
         {},
         {"Внимание! | Документ содержит строки,\r\nпроведенные в главную книгу.\r\nУдаление отменено."},
         "1,2,3,4,5,6"},
        // The window shows no change list, so no certificate is the site's to see.
        {3,
         {},
         {"Внимание | Невозможно удалить смету! \r\n По ней есть изменения, введеные другими организациями."},
         "1,2,3,4,5,6"},
        {4,
         {},
         {"Внимание | Невозможно удалить смету! \r\n По ней есть изменения, введеные другими организациями."},
         "1,2,3,4,5,6"},
        {6, {kNo}, {question}, "1,2,3,4,5,6"},
        {6, {kYes}, {question}, "1,2,3,4,5"},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.row);
        const size_t shown = Boxes().size();
        for (const int answer : c.answers) Host().boxes().PushAnswer(answer);
        Host().windows().script().Select("estimates", c.row).Press(kDelete).Close();
        Call<routines::f_RunExpenditureList_>();
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(Estimates(), Lines{c.left});
    }
    EXPECT_EQ(Rows("SELECT group_concat(KshDet_Rcd) FROM (SELECT KshDet_Rcd FROM KshDet ORDER BY 1)", 1),
              Lines{"11,21,31,51,52,53,54,55"});
}

// Three other units, one of whose sites the user may not reach: all three are listed, that one marked,
// and the estimate stays whatever the user answers.
TEST_F(ExpenditureListTest, RowsOfAnotherUnitsClosedSiteKeepTheEstimate) {
    Host().windowLibrary().PushProtocolAnswer(kYes);
    Host().windows().script().Select("estimates", 5).Press(kDelete).Close();
    Call<routines::f_RunExpenditureList_>();
    EXPECT_EQ(Hints(), (Lines{"hint opened: QZSYS:HLP\\FIN", "hint cleared",
                              "hint: <center><b>Смета содержит данные, введеные другими организациями!</b></center>",
                              "hint:  ", "hint: 007 Север ", "hint: 008 Юг ", "hint: 009 Запад - нет доступа к данным!",
                              "hint:  ", "hint: У вас нет доступа к данным. Удаление невозможно!", "hint shown (60417)",
                              "hint answered: 60417", "hint closed"}));
    EXPECT_EQ(BoxTexts(), Lines{});
    EXPECT_EQ(Estimates(), Lines{"1,2,3,4,5,6"});
}

// With every site open the user decides: only a yes goes on to the question. The link count the
// check raised is dropped on every path.
TEST_F(ExpenditureListTest, ForeignRowsOfOpenSitesAskTheUser) {
    Database().Execute("UPDATE UserOuDoc SET UsrOu_CdUsr = 1");
    struct Case {
        int hintAnswer;
        int expected;
    };
    for (const Case& c : {Case{kYes, 0}, Case{kNo, 1}}) {
        Host().windowLibrary().PushProtocolAnswer(c.hintAnswer);
        EXPECT_EQ(Call<routines::f_CheckForeignRows_>(int32_t{5}), c.expected);
        EXPECT_EQ(Call<routines::f_EnvLinkCount_>(), 0);
    }
    EXPECT_EQ(Call<routines::f_CheckForeignRows_>(int32_t{6}), 0);
    EXPECT_EQ(Call<routines::f_EnvLinkCount_>(), 0);
    const Lines hints = Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), "hint: Продолжить удаление ?"), hints.end());
}

// A delete whose statement fails after the yes leaves everything and refreshes no list.
TEST_F(ExpenditureListTest, AFailedDeleteKeepsTheEstimate) {
    Database().Execute("CREATE TEMP TRIGGER keep BEFORE DELETE ON Tervane BEGIN SELECT RAISE(ABORT, 'kept'); END");
    Host().boxes().PushAnswer(kYes);
    Host().windows().script().Select("estimates", 6).Press(kDelete).Close();
    Call<routines::f_RunExpenditureList_>();
    EXPECT_EQ(Estimates(), Lines{"1,2,3,4,5,6"});
    EXPECT_EQ(Rows("SELECT count(*) FROM KshDet WHERE KshDet_KshRcd = 6", 1), Lines{"1"});
    EXPECT_EQ(CountCalls("KAVUNE.s_DSRX_Refresh_(ptr, 0)"), 0u);
}

// A cell's analytics that the host's module refuses to delete keep the estimate, and the user hears of
// it, not only the host's transcript.
TEST_F(ExpenditureListTest, RefusedAnalyticsKeepTheEstimateAndTellTheUser) {
    Database().Execute(
        "INSERT INTO KshCel (KshCel_Rcd, KshCel_DetRcd, KshCel_Col) VALUES (611, 61, 13);"
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES (338, 611, 9, 5);"
        "CREATE TEMP TRIGGER keep BEFORE DELETE ON FinAnl BEGIN SELECT RAISE(ABORT, 'kept'); END");
    Host().boxes().PushAnswer(kYes);
    Host().windows().script().Select("estimates", 6).Press(kDelete).Close();
    Call<routines::f_RunExpenditureList_>();
    EXPECT_EQ(BoxTexts(), (Lines{"Внимание! | Удалить смету и все её данные?", "Ошибка | Изменения не сохранены."}));
    EXPECT_EQ(Estimates(), Lines{"1,2,3,4,5,6"});
    EXPECT_EQ(Rows("SELECT count(*) FROM KshCel WHERE KshCel_Rcd = 611", 1), Lines{"1"});
    EXPECT_EQ(CountCalls("KAVUNE.s_DSRX_Refresh_(ptr, 0)"), 0u);
}

// The window reopens on the estimate it closed on: the menu's items of the current record are
// enabled at once, and a delete takes that estimate.
TEST_F(ExpenditureListTest, ReopeningReturnsToTheSameEstimate) {
    Host().windows().script().Close();
    Call<routines::f_RunExpenditureList_>();
    EXPECT_EQ(CallsOf("KAVUNE.s_Mnu_ItemFlag_(4190, 13"), Lines{"KAVUNE.s_Mnu_ItemFlag_(4190, 13, 3, 1)"});
    Host().windows().script().Select("estimates", 6).Close();
    Call<routines::f_RunExpenditureList_>();
    Host().boxes().PushAnswer(kYes);
    Host().windows().script().Press(kDelete).Close();
    Call<routines::f_RunExpenditureList_>();
    EXPECT_EQ(CallsOf("KAVUNE.s_Mnu_ItemFlag_(4190, 13"),
              (Lines{"KAVUNE.s_Mnu_ItemFlag_(4190, 13, 3, 1)", "KAVUNE.s_Mnu_ItemFlag_(4190, 13, 3, 1)",
                     "KAVUNE.s_Mnu_ItemFlag_(4190, 13, 3, 0)"}));
    EXPECT_EQ(Estimates(), Lines{"1,2,3,4,5"});
}

}  // namespace
}  // namespace velta::test
