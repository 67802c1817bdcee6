// The register's posting commands run as the host runs the module's task: posting and unposting
// the marked flows (281, 275) and the group operation over the marked documents (290).
#include <algorithm>
#include <string>
#include <vector>

#include "dobrant_fixture.h"
#include "lantem/typical_operations.h"
#include "maltorn/boxes.h"
#include "peldor/postings.h"
#include "quentar/module_state.h"
#include "storage/catalogue.h"
#include "task_state.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

// The same number is written out in the s_ClearMarks_(501) texts that the tests count, so a change
// here must be made there too.
constexpr uint32_t kMarks = 501;
constexpr int kPost = 281;
constexpr int kUnpost = 275;
constexpr int kGroupOperation = 290;
constexpr int kYes = 60417;
constexpr int kCancel = 60423;
constexpr int kMenuStates = 30100;

// A fixed server date keeps the runs independent of the real clock; all the seeded flows are dated
// before it.
uint16_t ServerDate(int) { return values::MakeDate(14, 8, 2026); }

class PostingCommandsTest : public DobrantTest {
protected:
    // Gives each case a new host with the same four flows. The date replacement and the rows need
    // a started host, and they must be in place before RunMain.
    void StartRegister() {
        Start();
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_GetSrvDateTime_>(&ServerDate);
        auto& db = Service().Catalogue().WorkConnection();
        // Flow 6 is closed; flow 7 lies before the first open period (August).
        db.Execute(
            "INSERT INTO FinFlow (Flow_Rcd, Flow_CdDoc, Flow_OprDat, Flow_Type, Flow_Stt) VALUES "
            "(4, 3, '2026-08-03', 0, 1), (5, 3, '2026-08-10', 0, 1), (6, 3, '2026-08-11', 1, 1), "
            "(7, 3, '2026-07-20', 0, 1)");
        db.Execute("INSERT INTO AccPeriod (Prd_Kind, Prd_Dat) VALUES (6, '2026-08-01')");
    }
    // Stores an otherwise zeroed task state for the current user, so the group is the only setting
    // that differs between cases. It must be called before RunMain for the register to start with
    // that group.
    void FlowTaskStateFor(uint8_t group) {
        dobrant::FlowTaskState state{};
        state.group = group;
        host::ModuleState::LoadSaveTaskStt(1, 0, Host().systemInfo().user, 166, &state, sizeof state);
    }
    // Marks each record as a range of one. An empty list marks nothing, which leaves the command
    // to the current row.
    void Mark(const std::vector<int32_t>& records) {
        for (int32_t record : records) Call<decl::quentar::s_MarkRecordAbs_>(kMarks, record, record, 1);
    }
    // Returns the progress indicator's notes in order, from opening to closing, and an empty list
    // when none was shown.
    std::vector<std::string> Indicator() {
        std::vector<std::string> notes;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("indicator")) notes.push_back(note);
        return notes;
    }
    // Leaves out the calls whose names contain GetDocStt, ProcPnl, Srd or RstPrw, so the expected
    // lists hold only the transaction, generation and posting steps. A new call with one of these
    // fragments in its name would go unnoticed by the tests.
    std::vector<std::string> Peldor() const {
        std::vector<std::string> calls;
        for (const std::string& call : Calls())
            if (call.starts_with("PELDOR.f_") && call.find("GetDocStt") == std::string::npos &&
                call.find("ProcPnl") == std::string::npos && call.find("Srd") == std::string::npos &&
                call.find("RstPrw") == std::string::npos)
                calls.push_back(call.substr(7));
        // The filter above matches the full name; substr(7) then drops "PELDOR." from what is
        // returned.
        return calls;
    }
};

// Posting acts on the marked flows, or on the current one alone; a flow before the first open
// period is skipped and not counted, and the marks go once the question was answered yes.
TEST_F(PostingCommandsTest, MarkedFlowsOrTheCurrentOneArePostedInOneTransaction) {
    struct Case {
        const char* what;
        std::vector<int32_t> marked;
        // Matters only when nothing is marked: marks take precedence over the selected row.
        int row;
        int command;
        int answer;
        std::vector<std::string> boxes;
        std::vector<std::string> peldor;
        std::vector<std::string> indicator;
        size_t clears;  // the window clears the marks once more when it closes
    };
    // Each run opens one transaction, handles its flows and commits once, however many there are.
    // In the first case the indicator opens for 2 documents but reaches only 1, because flow 7 of
    // 20 July is skipped. Row 2 is flow 5, as the tail 3/5 in the cases without marks shows. A
    // refused question leaves no PELDOR call and no indicator, and the marks are cleared once
    // instead of twice.
    const std::vector<Case> cases = {
        {"marked, posted",
         {5, 7},
         1,
         kPost,
         kYes,
         {"Сообщение | Провести отмеченные документы в главную книгу?"},
         {"f_StartEntTrans_(lPlsBook)", "f_Entry_LoadDocTail_(1, tail 3/5, undo[Состояние документа])",
          "f_CommitEntTrans_(1)", "f_Entry_ShowTransHint_(1)", "f_ReleaseEntTrans_(1)"},
         {"indicator opened: message 459265 (3, 2)", "indicator at 1", "indicator closed"},
         2},
        {"marked, unposted",
         {4, 5},
         1,
         kUnpost,
         kYes,
         {"Сообщение | Отменить проведение отмеченных документов?"},
         {"f_StartEntTrans_(lPlsBook)", "f_Entry_UnloadDocTail_(1, tail 3/4, undo[Состояние документа])",
          "f_Entry_UnloadDocTail_(1, tail 3/5, undo[Состояние документа])", "f_CommitEntTrans_(1)",
          "f_Entry_ShowTransHint_(1)", "f_ReleaseEntTrans_(1)"},
         {"indicator opened: message 459265 (4, 2)", "indicator at 1", "indicator at 2", "indicator closed"},
         2},
        {"the current one, posted",
         {},
         2,
         kPost,
         kYes,
         {"Сообщение | Провести документ в главную книгу?"},
         {"f_StartEntTrans_(lPlsBook)", "f_Entry_LoadDocTail_(1, tail 3/5, undo[Состояние документа])",
          "f_CommitEntTrans_(1)", "f_Entry_ShowTransHint_(1)", "f_ReleaseEntTrans_(1)"},
         {"indicator opened: message 459265 (1, 1)", "indicator at 1", "indicator closed"},
         2},
        {"the current one, unposted",
         {},
         2,
         kUnpost,
         kYes,
         {"Сообщение | Отменить проведение документа?"},
         {"f_StartEntTrans_(lPlsBook)", "f_Entry_UnloadDocTail_(1, tail 3/5, undo[Состояние документа])",
          "f_CommitEntTrans_(1)", "f_Entry_ShowTransHint_(1)", "f_ReleaseEntTrans_(1)"},
         {"indicator opened: message 459265 (2, 1)", "indicator at 1", "indicator closed"},
         2},
        {"refused", {4, 5}, 1, kPost, 60418, {"Сообщение | Провести отмеченные документы в главную книгу?"}, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRegister();
        // The flows to unpost are posted.
        if (c.command == kUnpost)
            Service().Catalogue().WorkConnection().Execute(
                "INSERT INTO Srd (Srd_CdDoc, Srd_DocRcd, Srd_Stt) VALUES (3, 4, 2), (3, 5, 2)");
        Mark(c.marked);
        // Must follow the marking, so that the transcript holds only what the register itself
        // does.
        Host().transcript().Clear();
        // The script is laid down in full before the task runs. The answer stands before the press
        // because the command asks its question while it is being carried out.
        Script().Select("flows", c.row).Press(kMenuStates).Answer(c.answer).Press(c.command).Close();
        RunMain("Dobrant");
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Peldor(), c.peldor);
        EXPECT_EQ(Indicator(), c.indicator);
        EXPECT_EQ(CountCalls("QUENTAR.s_ClearMarks_(501)"), c.clears);
        // The next case needs an unposted, unmarked set of flows, so the host is ended here and
        // started again by StartRegister.
        TearDown();
    }
}

// A closed current flow without marks cannot be posted: no question is asked.
TEST_F(PostingCommandsTest, AClosedCurrentFlowWithoutMarksAsksNothing) {
    StartRegister();
    Host().transcript().Clear();
    // Row 3 is the closed flow 6. No answer is queued, as no box is expected.
    Script().Select("flows", 3).Press(kMenuStates).Press(kPost).Close();
    RunMain("Dobrant");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(Peldor().empty());
}

// A failing commit asks again; cancel rolls the run back, which the user is told.
TEST_F(PostingCommandsTest, AFailedCommitIsAskedAgainAndCancelRollsBack) {
    StartRegister();
    Mark({4, 5});
    // Only the first commit fails; a second try would go through, so the rollback below results
    // from the cancel alone.
    Host().postings().FailCommits(1);
    Host().transcript().Clear();
    // The first answer accepts the posting, the second refuses the retry. The third box only tells
    // the outcome and has no scripted answer.
    Script().Select("flows", 1).Press(kMenuStates).Answer(kYes).Answer(kCancel).Press(kPost).Close();
    RunMain("Dobrant");
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "Сообщение | Провести отмеченные документы в главную книгу?", "Внимание | Повторить попытку?",
                  "Проведение в главную книгу | Проводки не сохранены: ни один документ не проведен."}));
    const std::vector<std::string> calls = Peldor();
    // Guards the end() - 3 below, which would be undefined with fewer than three calls.
    ASSERT_GE(calls.size(), 3u);
    // Even after a rollback the hint is shown and the transaction released, the same ending as
    // after a successful commit.
    EXPECT_EQ(
        std::vector<std::string>(calls.end() - 3, calls.end()),
        (std::vector<std::string>{"f_RollbackEntTrans_(1)", "f_Entry_ShowTransHint_(1)", "f_ReleaseEntTrans_(1)"}));
    // One commit only: cancelling must not try again.
    EXPECT_EQ(CountCalls("PELDOR.f_CommitEntTrans_(1)"), 1u);
    // Flow 4 was marked and went through the run, yet it is left without a posted state.
    EXPECT_EQ(Host().postings().DocState(3, 4), 0);
}

// The group operation: nothing chosen keeps the marks; a flow posted in full is counted but not
// generated; the option bits, the group's document kind and the posting of the flows afterwards.
TEST_F(PostingCommandsTest, TheGroupOperationGeneratesEveryMarkedDocumentUnderTheChosenOperation) {
    // The group decides which table the marks refer to. The choice and options stand in for what
    // the user would pick in the list of operations, and clears counts the window's own clearing
    // at closing as well.
    struct Case {
        const char* what;
        uint8_t group;
        int32_t choice;
        uint8_t options;
        bool keepGenerated;
        uint8_t language;
        std::string choiceNote;
        std::vector<std::string> peldor;
        std::vector<std::string> boxes;
        std::string title;
        size_t clears;
    };
    // Language 1 gives the Russian title and 2 the Ukrainian one. The document count is appended
    // by each case.
    const std::string russian = "indicator opened: Выпоняется групповая операция... (";
    const std::string ukrainian = "indicator opened: Виконується групова операція... (";
    // Flow 4 is already posted, so only flow 5 is generated, yet the title counts 2 and the later
    // posting takes both. Of these cases only flows with options 0 ask to post afterwards, and
    // only there are the marks cleared twice. With 0x42 and the keep parameter stored,
    // f_Entry_LoadMode_ is not called. Group 11 asks the operation list for its own number, while
    // group 12 turns to list 6963 with context 9 and group 2.
    const std::vector<Case> cases = {
        {"nothing chosen",
         0,
         0,
         0,
         false,
         1,
         "LANTEM: operations of list 6920 context 0 group 0 chose 0",
         {},
         {},
         "",
         1},
        {"flows",
         0,
         70,
         0,
         false,
         1,
         "LANTEM: operations of list 6920 context 0 group 0 chose 70",
         {"f_Entry_LoadMode_(3, 5, 70, 1, 0, 0)",
          "f_Entry_GenPrw_(70, Flow_Sm, 0, 54643, Flow_ValCur, 0, 3, 0, 0, 0, 0)",
          "f_Entry_ClearPrwFull_(0, 3, 0, 1, 1, 0)", "f_Entry_LoadDocTail_(1, tail 3/4, undo[Состояние документа])",
          "f_Entry_LoadDocTail_(1, tail 3/5, undo[Состояние документа])"},
         {"Сообщение | Провести отмеченные документы в главную книгу?"},
         russian + "2)",
         2},
        {"flows keeping their loading mode, not posted",
         0,
         70,
         0x42,
         true,
         2,
         "LANTEM: operations of list 6920 context 0 group 0 chose 70",
         {"f_Entry_GenPrw_(70, Flow_Sm, 0, 54643, Flow_ValCur, 0, 3, 0, 0, 0, 0)",
          "f_Entry_ClearPrwFull_(0, 3, 0, 1, 1, 0)"},
         {},
         ukrainian + "2)",
         1},
        {"bank documents collapsing equal postings",
         11,
         70,
         0x40,
         false,
         1,
         "LANTEM: operations of list 6920 context 0 group 11 chose 70",
         {"f_Entry_LoadMode_(802, 7, 70, 1, 0, 0)",
          "f_Entry_GenPrw_(70, BnkDoc_Sm, 0, 54638, null, 0, 802, 1, 0, 0, 0)", "f_Entry_Collapse_(802, 0)",
          "f_Entry_ClearPrwFull_(0, 802, 0, 1, 1, 0)"},
         {},
         russian + "1)",
         1},
        {"legal commitments",
         12,
         70,
         0,
         false,
         1,
         "LANTEM: operations of list 6963 context 9 group 2 chose 70",
         {"f_Entry_LoadMode_(35, 9, 70, 1, 0, 0)",
          "f_Entry_GenPrw_(70, RubRec_DcSm, 0, 54660, BnkDoc_ValCur, 0, 35, 0, 0, 0, 0)",
          "f_Entry_ClearPrwFull_(0, 35, 0, 1, 1, 0)"},
         {},
         russian + "1)",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRegister();
        // Every case gets all the documents, so the group and the marks alone decide which of them
        // are handled.
        auto& db = Service().Catalogue().WorkConnection();
        // State 2 makes flow 4 the one that is posted in full before the operation starts.
        db.Execute("INSERT INTO Srd (Srd_CdDoc, Srd_DocRcd, Srd_Stt) VALUES (3, 4, 2)");
        // Record 7 is also the number of a flow; group 11 makes the mark mean this bank document.
        db.Execute(
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocDat, BnkDoc_Sm) VALUES (7, 2, '2026-08-05', "
            "12.5)");
        db.Execute(
            "INSERT INTO RubRec (RubRec_Rcd, RubRec_CdDoc, RubRec_DtRub, RubRec_DtDBg, RubRec_DcDate, RubRec_DcSm, "
            "RubRec_RcdOU) VALUES (9, 35, '2026-08-06', '2026-08-27', '2026-08-20', 40, 3)");
        // Belongs to unit 3, the RubRec_RcdOU of the commitment above. Its value 2 is expected
        // back as the national currency for group 12.
        db.Execute("INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (3, 'X60_Val', '2')");
        // The rate is stored under the host's own currencyByte as its type, so the lookup finds it
        // whatever that setting is. It returns below as pCurs=41.20000000.
        db.Execute("INSERT INTO ValCurs (Curs_Val, Curs_Type, Curs_Dat, Curs_Rate) VALUES (2, " +
                   std::to_string(Host().systemInfo().currencyByte) + ", '2026-08-01', 41.2)");
        if (c.keepGenerated)
            db.Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('SsuKeepGenerated', '4')");
        // Set before RunMain, since the indicator's title is chosen while the operation runs.
        Host().systemInfo().language = c.language;
        FlowTaskStateFor(c.group);
        // The marks are record numbers in the group's own table: flows 4 and 5, bank document 7 or
        // commitment 9.
        Mark(c.group == 0 ? std::vector<int32_t>{4, 5} : std::vector<int32_t>{c.group == 11 ? 7 : 9});
        // With choice 0 nothing is queued, and the list then reports "chose 0" as it does when the
        // user picks no operation.
        if (c.choice != 0) host::QueueOperationChoice(c.choice);
        host::SetOperationOptions(c.choice, c.options);
        Host().transcript().Clear();
        // The yes is queued in every case, though only the one that posts afterwards has a
        // question to use it on.
        Script().Select("flows", 1).Press(kMenuStates).Answer(kYes).Press(kGroupOperation).Close();
        RunMain("Dobrant");
        std::vector<std::string> notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        EXPECT_NE(std::find(notes.begin(), notes.end(), c.choiceNote), notes.end());
        std::vector<std::string> generation;
        for (const std::string& call : Peldor())
            for (const char* prefix : {"f_Entry_LoadMode_", "f_Entry_GenPrw_", "f_Entry_Collapse_",
                                       "f_Entry_ClearPrwFull_(0,", "f_Entry_LoadDocTail_"})
                if (call.starts_with(prefix)) generation.push_back(call);
        EXPECT_EQ(generation, c.peldor);
        EXPECT_EQ(BoxTexts(), c.boxes);
        const std::vector<std::string> indicator = Indicator();
        // front() on an empty list is undefined, so a run without an indicator is compared as an
        // empty title.
        EXPECT_EQ(indicator.empty() ? "" : indicator.front(), c.title);
        EXPECT_EQ(CountCalls("QUENTAR.s_ClearMarks_(501)"), c.clears);
        // The byte must be 0 again once the task has ended, whichever way the operation went.
        EXPECT_EQ(int{Host().systemInfo().editorByte}, 0);
        if (c.group == 12) {
            const auto& saved = Host().postings().savedParams();
            // Stops the test before the optional is read if no parameters were saved.
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(int{saved->record.nationalCurrency}, 2);
            EXPECT_EQ(saved->rate, "pCurs=41.20000000");
        }
        TearDown();
    }
}

}  // namespace
}  // namespace velta::test
