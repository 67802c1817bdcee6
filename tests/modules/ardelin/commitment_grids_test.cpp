// The register's grids of legal commitments, driven through the window: the registers page opens
// the form of one register, where commitments are deleted, added and edited through the editor;
// the commitments page edits and copies; the selection answers the chosen row.
#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "caspin/pre_posting_scripts.h"
#include "core/host.h"
#include "core/linker.h"
#include "legal_commitments/exports.h"
#include "maltorn/boxes.h"
#include "platform/objects.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace ob = obligations;
namespace savrel = decl::savrel;

// Runs the whole register against a seeded database while a script plays the user. StartOn loads
// the module, puts stubs in place of the ledger, the rights and the commitment editor, seeds the
// rows and stores the task state that picks the opening page. A test then changes data or globals,
// queues the script's actions and calls RunRegister, which plays them. What happened is read
// afterwards from the boxes, the transcript notes, the recorded calls and the tables. StartOn
// resets most of the globals, so a test sets its own values after it.
constexpr int kOpenRegister = 1917;
constexpr int kEdit = 318;
constexpr int kCopy = 319;
// The form and the page keep their marks under separate numbers, so a check has to ask for the
// number of the grid that was marked.
constexpr uint32_t kFormMarks = 1701;
constexpr uint32_t kPageMarks = 1704;
constexpr int kGroup = 1106;
constexpr int kPost = 281;
constexpr int kUnpost = 275;
using decl::maltorn::kAnswerYes;

uint32_t g_refused;
uint32_t Refused(int16_t) { return g_refused; }
int g_postedRecord;  // PELDOR shows this commitment posted in full
int PostingState(int16_t, int32_t record, int) { return record == g_postedRecord ? 2 : 0; }

// The register day current in the editor's own RubD2, which a new commitment goes into; 0 for none.
int32_t EditorDay() {
    host::Host& host = *host::Host::Current();
    TableDescr* days = host::OpenTableOfModule(host.platform(), "Savrel", "RubD2");
    // With no current record the field's storage says nothing about a day, so 0 is returned before
    // it is read.
    if (days == nullptr || host.platform().baseService().HasRecord(days) == 0) return 0;
    return *static_cast<const int32_t*>(ob::FieldOf(*days, "RubD_Rcd")->storage);
}

std::vector<std::string> g_editorCalls;
int32_t g_editorAnswer;
int32_t g_editorDay;
// Stands in for the editor's insert. The day is taken during the call, because that is the moment
// when the editor would put the new commitment into it.
int32_t Insert(void*, void* grid, MeroFD* key, MeroFD*) {
    g_editorCalls.push_back(std::string("insert") + (grid != nullptr && key != nullptr ? " in the grid" : ""));
    g_editorDay = EditorDay();
    return g_editorAnswer;
}
// Notes the record and whether a document field came along, then gives the answer the test chose.
// It changes no row.
int32_t Edit(int32_t record, void*, void*, MeroFD*, MeroFD* document) {
    g_editorCalls.push_back("edit " + std::to_string(record) + (document != nullptr ? " with the filter" : ""));
    return g_editorAnswer;
}
// Notes the new-day flag as a number, which is how the tests tell a copy made from the page (1)
// from one made in the form (0).
int32_t Copy(int32_t record, void*, void*, MeroFD*, MeroFD*, uint8_t newDay) {
    g_editorCalls.push_back("copy " + std::to_string(record) + " new day " + std::to_string(newDay));
    return g_editorAnswer;
}

class ArdelinGridsTest : public ArdelinTest {
protected:
    // Register day 70 (1 March 2026) of accounting object 5 with commitments 100 to 104; the window
    // opens on the page of the command.
    void StartOn(int page, uint8_t language = 1) {
        // Started directly and not through StartArdelin, which fixes the language at 1; the server
        // date therefore has to be replaced here as well.
        Start(language, "Ardelin");
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_GetSrvDateTime_>(&ServerDate);
        Host().linker().HostModule("LANTEM").Replace<decl::lantem::s_GetAccOuAct_>(&Refused);
        Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocStt_>(&PostingState);
        Host().linker().HostModule("Savrel").Override<savrel::f_FinUob_InsDoc_>(&Insert);
        Host().linker().HostModule("Savrel").Override<savrel::f_FinUob_EditDoc_>(&Edit);
        Host().linker().HostModule("Savrel").Override<savrel::f_FinUob_CopyDoc_>(&Copy);
        // Clears what an earlier test or round left behind. The day seen by the editor is not
        // among these, so the test that checks it clears it itself.
        g_refused = 0;
        g_postedRecord = 0;
        g_editorCalls.clear();
        g_editorAnswer = 1;
        SeedCommitment();
        Database().Execute(
            "UPDATE RubRec SET RubRec_DcCd = 'К-100', RubRec_CdDoc = 35 WHERE RubRec_Rcd = 100;"
            "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_RcdOU, RubRec_DtRub, RubRec_DcCd, RubRec_CdDoc) "
            "VALUES (101, 70, 5, '2026-03-01', 'К-101', 35), (102, 70, 5, '2026-03-01', 'К-102', 35), "
            "(103, 70, 5, '2026-03-01', 'К-103', 35), (104, 70, 5, '2026-03-01', 'К-104', 35);"
            "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKSm, RubKEK_KEKNpp) "
            "VALUES (904, 104, 40, 10, 1);"
            "INSERT INTO SDoc (SDoc_Rcd, SDoc_NmShort) VALUES (35, 'Юр.обяз.');");
        // The register starts from this stored state, so it must be saved before the run. The
        // period covers all of 2026 and so includes the seeded day of 1 March.
        RubTaskState state{};
        state.initialised = 1;
        state.orgUnit = 5;
        state.periodFirst = Day(1, 1, 2026);
        state.periodLast = Day(31, 12, 2026);
        // 376 opens the registers page and 377 the commitments page.
        state.pageCommand = page;
        StoreState(state);
        // Drops what starting and seeding wrote, so the tests count only the notes and calls of
        // the run itself.
        Host().transcript().Clear();
    }
    std::vector<std::string> Commitments() { return Rows("SELECT RubRec_Rcd FROM RubRec ORDER BY 1", 1); }
    std::vector<std::string> Notes() { return Host().transcript().Texts(host::Transcript::Kind::Note); }
    std::vector<std::string> NotesWith(const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& note : Notes())
            if (note.find(text) != std::string::npos) found.push_back(note);
        return found;
    }
    // The registers page opens day 70 in its form; the form's actions follow.
    host::UiScript& OpenRegisterForm() { return Script().Select("registers", 1).Press(kOpenRegister); }
};

TEST_F(ArdelinGridsTest, TheRegisterFormListsItsDayWithTheLinesOfEachCommitment) {
    StartOn(376);
    // The first Close ends the form and the second the register's window beneath it.
    OpenRegisterForm().Close().Close();
    RunRegister();
    // The two lines of commitment 100 are joined into one column of its row, each with its number,
    // code and sum.
    EXPECT_EQ(NotesWith("RubRec_DcCd=К-100"),
              std::vector<std::string>{"list row 1: RubRec_DcCd=К-100 sFinRstShRz=1/2210=5000.00 2/2240=800.00 "});
    EXPECT_EQ(NotesWith("list row 5:").size(), 1U);
    EXPECT_TRUE(BoxTexts().empty());
}

// The form's grid tells its widget of its refresh with 1; the page's grid does not.
TEST_F(ArdelinGridsTest, TheRegisterFormsGridWidgetHearsOfItsRefresh) {
    StartOn(376);
    Host().transcript().Clear();
    OpenRegisterForm().Close().Close();
    RunRegister();
    const std::vector<std::string> told = CallsOf("window.Op41(");
    ASSERT_EQ(told.size(), 1U);
    EXPECT_TRUE(told.front().ends_with(", 1)")) << told.front();
}

TEST_F(ArdelinGridsTest, DeletingMarkedCommitmentsTakesOnlyThoseNothingStandsAgainstWithOneAuditRecordEach) {
    StartOn(376);
    // Marked rows 2 to 5 each meet a different fate: 101 is posted, 102 has a financial
    // obligation, 103 is refused by a script, and only 104 has nothing against it.
    g_postedRecord = 101;
    SeedObligation(7, Day(2, 3, 2026), 1, {});
    // Ties the seeded obligation 7 to commitment 102, which is what blocks its deletion.
    Database().Execute("UPDATE RubFin SET RubFin_RecRcd = 102 WHERE RubFin_Rcd = 7");
    // The script refuses only at stage 4 and only for record 103, so the other commitments pass
    // it.
    Host().prePostingScripts().Write(35, [](decl::caspin::DocCard& card) {
        *card.refuse = card.stage == 4 && *static_cast<const int32_t*>(card.record) == 103 ? 1 : 0;
        return true;
    });
    OpenRegisterForm();
    for (int row : {2, 3, 4, 5}) Script().Mark("commitments", row);
    Script().Answer(kEventOk).Press(kEventDeleteRequest).Close().Close();
    RunRegister();
    // One question covers the whole group, followed by one box each for 101 and 102. The script's
    // refusal of 103 adds no box of its own.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Внимание | Удалить группу записей?",
                              "Внимание | Нельзя удалять документ, если по нему есть провёденные проводки",
                              "Внимание! | Юридическое обязательство содержит финансовые.\r\nУдаление невозможно!",
                          }));
    EXPECT_EQ(Commitments(), (std::vector<std::string>{"100", "101", "102", "103"}));
    EXPECT_EQ(Rows("SELECT RubKEK_Rcd FROM RubKEKV WHERE RubKEK_RecRcd = 104", 1), std::vector<std::string>{});
    EXPECT_EQ(Audit(), std::vector<std::string>{"30 401 104 Юр.обяз. №К-104 от 01.03.2026"});
    // The marks are gone after the run, even those of the three commitments that stayed.
    EXPECT_EQ(Call<decl::quentar::s_SizeMarker_>(kFormMarks, 2), 0);
}

// Row 5 is commitment 104. With nothing marked, the question speaks of the selected record and not
// of a group. Language 2 shows in the box title and in the word before the date in the audit text.
TEST_F(ArdelinGridsTest, WithoutMarksOnlyTheCurrentCommitmentGoesAfterItsOwnQuestion) {
    StartOn(376, 2);
    OpenRegisterForm().Select("commitments", 5).Answer(kEventOk).Press(kEventDeleteRequest).Close().Close();
    RunRegister();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Увага | Удалить выбранную запись?"});
    EXPECT_EQ(Commitments(), (std::vector<std::string>{"100", "101", "102", "103"}));
    EXPECT_EQ(Audit(), std::vector<std::string>{"30 401 104 Юр.обяз. №К-104 від 01.03.2026"});
}

// A key in the grid adds or deletes only with the right its menu command needs.
TEST_F(ArdelinGridsTest, AGridKeyAddsOrDeletesOnlyWithItsRight) {
    const struct {
        int event;
        uint32_t refused;  // LANTEM's restriction bits: 1 insert, 4 delete
        std::vector<std::string> editorCalls;
        std::vector<std::string> boxes;
    } cases[] = {
        {kEventInsertRequest, 1, {}, {}},
        {kEventInsertRequest, 0, {"insert in the grid"}, {}},
        {kEventDeleteRequest, 4, {}, {}},
        {kEventDeleteRequest, 0, {}, {"Внимание | Удалить выбранную запись?"}},
    };
    // Each case starts the fixture anew, and the restriction is set after StartOn, which would
    // otherwise put it back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.event) + " refused " + std::to_string(c.refused));
        TearDown();
        StartOn(376);
        g_refused = c.refused;
        // The answer No keeps the permitted deletion from going through: the question alone proves
        // that the right was granted. With the right refused, not even the question appears.
        OpenRegisterForm().Select("commitments", 1).Answer(kEventNo).Press(c.event).Close().Close();
        RunRegister();
        EXPECT_EQ(g_editorCalls, c.editorCalls);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
}

// The editor puts a new commitment into the register day current in its own RubD2: the day of the form.
TEST_F(ArdelinGridsTest, AnInsertGivesTheEditorTheDayOfTheForm) {
    // Two days are tried so that an editor table left on its first record could not pass: row 1
    // must give day 70 and row 2 day 71.
    for (const auto& [row, day] : {std::pair{1, 70}, std::pair{2, 71}}) {
        SCOPED_TRACE("registers row " + std::to_string(row));
        TearDown();
        StartOn(376);
        Database().Execute(
            "INSERT INTO RubD2 (RubD_Rcd, RubD_Date, RubD_Year, RubD_OuRcd, RubD_Nmr) VALUES (71, '2026-03-02', 2026, "
            "5, 2)");
        // Without this, a second round in which the editor was never called would still show the
        // day of the first.
        g_editorDay = 0;
        Script().Select("registers", row).Press(kOpenRegister).Press(kEventInsertRequest).Close().Close();
        RunRegister();
        EXPECT_EQ(g_editorCalls, std::vector<std::string>{"insert in the grid"});
        EXPECT_EQ(g_editorDay, day);
    }
}

// An edit that changed the postings posts the commitment unless the ledger shows it posted in full;
// the row is read anew and stays current.
TEST_F(ArdelinGridsTest, AnEditThatChangedThePostingsPostsUnlessTheLedgerShowsItPosted) {
    // Answer 2 means that the postings changed, and answer 1 that they did not. Only 2 together
    // with an unposted ledger state leads to posting; 2 with commitment 100 already posted, or 1
    // by itself, does not.
    const struct {
        int32_t answer;
        int posted;
        bool posts;
    } cases[] = {{2, 0, true}, {2, 100, false}, {1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer) + " posted " + std::to_string(c.posted));
        TearDown();
        StartOn(377);
        g_editorAnswer = c.answer;
        g_postedRecord = c.posted;
        Database().Execute("UPDATE RubRec SET RubRec_DcCd = 'К-100/1' WHERE RubRec_Rcd = 100");
        Script().Select("commitments", 1).Press(kEventMenuStates).Press(kEdit).Press(300).Close();
        RunRegister();
        EXPECT_EQ(g_editorCalls, std::vector<std::string>{"edit 100 with the filter"});
        EXPECT_EQ(CountCalls("PELDOR.f_Entry_LoadDocTail_(1, tail 35/100, undo[Состояние документа])"),
                  c.posts ? 1U : 0U);
        // Command 300 notes the links of the current document, so the last such note shows that
        // the row of commitment 100 is still the current one after the edit.
        EXPECT_EQ(NotesWith("links of document").back(), "links of document 35 100:");
    }
}

// Row 2 is commitment 101 in both runs, and only the place the command is given from differs. The
// second StartOn empties the recorded calls, so each check sees a single copy.
TEST_F(ArdelinGridsTest, TheCopyGoesIntoANewDayFromThePageAndStaysInTheDayFromTheForm) {
    StartOn(377);
    Script().Select("commitments", 2).Press(kCopy).Close();
    RunRegister();
    EXPECT_EQ(g_editorCalls, std::vector<std::string>{"copy 101 new day 1"});
    TearDown();
    StartOn(376);
    OpenRegisterForm().Select("commitments", 2).Press(kCopy).Close().Close();
    RunRegister();
    EXPECT_EQ(g_editorCalls, std::vector<std::string>{"copy 101 new day 0"});
}

TEST_F(ArdelinGridsTest, AfterAMoveTheFormReadsItsDayAnewWithoutTheMovedCommitment) {
    StartOn(376);
    Database().Execute(
        "INSERT INTO RubD2 (RubD_Rcd, RubD_Date, RubD_Year, RubD_OuRcd, RubD_Nmr) "
        "VALUES (71, '2026-03-02', 2026, 5, 2)");
    OpenRegisterForm().Select("commitments", 2).Press(995);
    // The date and number typed are those of day 71 added above, so the commitment moves into an
    // existing register.
    Script().Type("date", "02.03.2026").Type("number", "2").Press(kEventOk).Close().Close();
    RunRegister();
    EXPECT_EQ(Rows("SELECT RubRec_DRcd FROM RubRec WHERE RubRec_Rcd = 101", 1), std::vector<std::string>{"71"});
    // Day 70 was read when the form opened and again after the move.
    EXPECT_EQ(NotesWith("RubRec_DcCd=К-102").size(), 2U);
    // Commitment 101 was listed only by the first reading, which shows that the second one no
    // longer found it in day 70.
    EXPECT_EQ(NotesWith("RubRec_DcCd=К-101").size(), 1U);
}

TEST_F(ArdelinGridsTest, TheSelectionAnswersTheChosenCommitmentAndLeavesNoLinesTableOpen) {
    StartOn(377);
    Script().Select("commitments", 2).Press(kEventOk);
    int32_t record = 0;
    // The chosen record comes back twice, as the result and through the pointer. It starts at 0,
    // so 101 there can only have come from the selection.
    EXPECT_EQ(Call<decl::ardelin::f_RubRecSel_>(&record), 101);
    EXPECT_EQ(record, 101);
    EXPECT_EQ(NotesWith("RubRec_DcCd=К-100"),
              std::vector<std::string>{"list row 1: RubRec_DcCd=К-100 sFinRstShRz=1/2210=5000.00 2/2240=800.00 "});
    for (TableDescr* table : Service().OpenTablesOf(BinaryDir() / "modules" / "Ardelin.so"))
        EXPECT_STRNE(table->name, "tmKEKV");
}

// The page marks its rows by commitment, so the marks reach the grouping, which stands on the head
// afterwards, and the posting of the marked commitments.
TEST_F(ArdelinGridsTest, ThePageGroupsUnderTheCurrentRowTheCommitmentsItMarked) {
    StartOn(377);
    // The sums become 10, 12 and 13, so the head of the group must end with 10 + 12 + 13 = 35. All
    // three also share one document number.
    Database().Execute(
        "UPDATE RubRec SET RubRec_DcCd = 'Д-17', RubRec_DcSm = RubRec_Rcd - 90 WHERE RubRec_Rcd IN (100, 102, 103)");
    for (int row : {1, 3, 4}) Script().Mark("commitments", row);
    Script().Select("commitments", 1).Answer(kAnswerYes).Press(kGroup).Press(300).Close();
    RunRegister();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Отметить 3 записей?"});
    // Commitment 100 becomes the head with the total, while 102 and 103 keep their own sums, point
    // to 100 as their group and carry the flag 1.
    EXPECT_EQ(Rows("SELECT RubRec_Rcd, RubRec_DcSm, RubRec_Grp, RubRec_GrpHd, RubRec_FlgCls FROM RubRec "
                   "WHERE RubRec_Rcd IN (100, 102, 103) ORDER BY 1",
                   5),
              (std::vector<std::string>{"100|35.00|0|1|0", "102|12.00|100|0|1", "103|13.00|100|0|1"}));
    EXPECT_EQ(Call<decl::quentar::s_SizeMarker_>(kPageMarks, 1), 0);
    EXPECT_EQ(NotesWith("links of document").back(), "links of document 35 100:");
}

// Rows 2 and 4 are commitments 101 and 103. The current row, 100, is unposted, which lets the run
// go ahead, but it is not marked and so is not posted itself. The marks are cleared once the run
// is done.
TEST_F(ArdelinGridsTest, ThePagePostsTheCommitmentsItMarked) {
    StartOn(377);
    for (int row : {2, 4}) Script().Mark("commitments", row);
    Script().Select("commitments", 1).Press(kEventMenuStates).Press(kPost).Close();
    RunRegister();
    EXPECT_EQ(CallsOfAny({"PELDOR.f_Entry_LoadDocTail_"}),
              (std::vector<std::string>{"PELDOR.f_Entry_LoadDocTail_(1, tail 35/101, undo[Состояние документа])",
                                        "PELDOR.f_Entry_LoadDocTail_(1, tail 35/103, undo[Состояние документа])"}));
    EXPECT_EQ(Call<decl::quentar::s_SizeMarker_>(kPageMarks, 1), 0);
}

// The current commitment decides the run: already in the state asked for, it leaves every marked
// commitment as it is, says why, and keeps the marks for another try.
TEST_F(ArdelinGridsTest, APostingTheCurrentRowStandsAgainstDoesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        int command;
        int32_t posted;
        std::vector<int> marked;
        const char* box;
        bool shownPosted = false;  // the grid still shows the row posted: another station unposted it since
    } const cases[] = {
        {"posting marked on a posted row",
         kPost,
         100,
         {2, 4},
         "Внимание! | Документ в текущей строке уже проведён, поэтому ничего не проведено.\r\nЧтобы провести "
         "отмеченные документы, встаньте на непроведённый документ."},
        {"posting a posted row", kPost, 100, {}, "Внимание! | Документ уже проведён."},
        {"unposting marked on an unposted row",
         kUnpost,
         0,
         {2, 4},
         "Внимание! | Документ в текущей строке не проведён, поэтому проведение не отменено.\r\nЧтобы отменить "
         "проведение отмеченных документов, встаньте на проведённый документ.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOn(377);
        g_postedRecord = c.posted;
        // State 2 makes the grid show the commitment as posted while the PELDOR stub reports 0.
        // The box expected for this case follows the stub, so what the grid shows does not decide.
        if (c.shownPosted) Database().Execute("INSERT INTO Srd (Srd_CdDoc, Srd_DocRcd, Srd_Stt) VALUES (35, 100, 2);");
        for (int row : c.marked) Script().Mark("commitments", row);
        Script().Select("commitments", 1).Press(kEventMenuStates).Press(c.command).Close();
        RunRegister();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(CallsOfAny({"PELDOR.f_Entry_LoadDocTail_", "PELDOR.f_Entry_UnloadDocTail_"}),
                  std::vector<std::string>{});
        // The marks survive the refusal: two where rows 2 and 4 were marked, none where the
        // command was for the current row alone. They are counted before TearDown, while the host
        // can still answer.
        EXPECT_EQ(Call<decl::quentar::s_SizeMarker_>(kPageMarks, 1), static_cast<int>(c.marked.size()));
        TearDown();
    }
}

}  // namespace
}  // namespace velta::test
