// Scenario steps that must fail rather than lose what the run saved or crash the host.
#include <cstring>
#include <sstream>

#include "core/linker.h"
#include "host_fixture.h"
#include "maltorn/boxes.h"
#include "platform/dictionary_registry.h"
#include "platform/platform.h"
#include "quentar/module_state.h"
#include "scenario.h"
#include "storage/catalogue.h"
#include "system/system_layer.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn.h"
#include "windows/ui_script.h"

// Feeds short step texts to the scenario runner on a started host and compares what the transcript
// then holds, kind by kind: notes, answers, steps, headings and boxes. A whole text goes through a
// new runner per call, single steps through a runner the test keeps; both act on the same host, so
// loaded modules, tables and transcript entries carry over within a test. Tests that compare
// several exact failure lists therefore clear the transcript in between. What the steps stored is
// read back by SQL through the host's work connection.
extern "C" const velta::SystemApi* VeltaSystem();

namespace velta::test {
namespace {

class ScenarioSteps : public HostTest {
protected:
    void SetUp() override { StartHost(); }

    // The runner lives only for this call, so its own state ends here, while what the steps did to
    // the host stays: a module loaded in one Run can be called by a later runner.
    bool Run(const std::string& text) {
        std::istringstream in(text);
        return host::ScenarioRunner(Host()).Run(in);
    }
    // Row and count notes of a query are of the same kind as failure notes, so the failures are
    // told apart by their prefix; rfind from position 0 matches at the start only.
    std::vector<std::string> Failures() {
        std::vector<std::string> failures;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.rfind("step failed: ", 0) == 0) failures.push_back(note);
        return failures;
    }
    // Takes the first column of each row and expects text in it: std::get throws on a number or
    // NULL, so a query for a number has to cast it to TEXT.
    std::vector<std::string> Column(const std::string& sql) {
        storage::Statement statement = Host().platform().baseService().Catalogue().WorkConnection().Prepare(sql);
        std::vector<std::string> values;
        while (statement.Step()) values.push_back(std::get<std::string>(statement.Column(0)));
        return values;
    }
};

TEST_F(ScenarioSteps, NewDatabaseOnceTheDataIsInUseIsRefusedAndKeepsTheRows) {
    const std::vector<std::string> refused{"step failed: new-database must come before every load, call and sql step"};
    // The leading new-database is accepted, as nothing is in use yet; only the one after load may
    // appear among the failures.
    EXPECT_FALSE(Run("new-database\nload TestAlpha\nnew-database\n"));
    EXPECT_EQ(Failures(), refused);
    Host().transcript().Clear();
    EXPECT_FALSE(Run("sql CREATE TABLE t (x TEXT)\nsql INSERT INTO t VALUES ('kept')\nnew-database\n"));
    EXPECT_EQ(Failures(), refused);
    EXPECT_EQ(Column("SELECT x FROM t"), std::vector<std::string>{"kept"});
}

// The first run ends its own transaction, so nothing is open when it finishes. In the second both
// steps succeed, and it is the check at the end of the run that makes Run answer false.
TEST_F(ScenarioSteps, ATransactionLeftOpenBySqlIsRolledBackAndFailsTheRun) {
    EXPECT_TRUE(Run("sql CREATE TABLE t (x TEXT)\nsql BEGIN\nsql INSERT INTO t VALUES ('committed')\nsql COMMIT\n"));
    EXPECT_FALSE(Run("sql BEGIN\nsql INSERT INTO t VALUES ('lost')\n"));
    EXPECT_EQ(Failures(),
              std::vector<std::string>{
                  "step failed: a transaction begun by sql is still open at the end of the run: rolled back"});
    EXPECT_EQ(Column("SELECT x FROM t"), std::vector<std::string>{"committed"});
}

TEST_F(ScenarioSteps, SqlRunsItsTextAsWrittenAndOnlyWholeLinesAreComments) {
    // The text mixes what a word splitter would damage: indentation before the comment, extra
    // blanks after the verb and at the end of the line, and two blanks, a # and a tab inside the
    // literal.
    EXPECT_TRUE(Run("  # a comment line\nsql CREATE TABLE t (x TEXT)\nsql   INSERT INTO t VALUES ('a  #b\t c')  \n"));
    // The database receives the statement with its inner spacing intact, and the # inside the
    // literal does not cut the line short.
    EXPECT_EQ(Column("SELECT x FROM t"), std::vector<std::string>{"a  #b\t c"});
    // The transcript tells the same step as words joined by single blanks, so it can't serve as a
    // copy of the statement that ran.
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Step),
              (std::vector<std::string>{"sql CREATE TABLE t (x TEXT)", "sql INSERT INTO t VALUES ('a #b c')"}));
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Heading), std::vector<std::string>{"a comment line"});
}

// A query notes each row, NULL as nothing and amounts with 2 decimals, then the count; a bare
// query is refused.
TEST_F(ScenarioSteps, QueryNotesEachRowAndTheirCount) {
    EXPECT_TRUE(
        Run("sql CREATE TABLE t (a INTEGER, b TEXT, c REAL)\n"
            "sql INSERT INTO t VALUES (42, 'x y', 12.5), (7, NULL, NULL)\n"
            "query SELECT a, b, c FROM t ORDER BY a DESC\nquery SELECT a FROM t WHERE a = 0\n"));
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note),
              (std::vector<std::string>{"row: 42|x y|12.50", "row: 7||", "rows: 2", "rows: 0"}));
    EXPECT_FALSE(Run("query"));
    // The row notes of the first run are still in the transcript; Failures skips them, so no
    // clearing is needed here.
    EXPECT_EQ(Failures(), std::vector<std::string>{"step failed: query takes a statement"});
}

// The clock a scenario sets is the server's as well: the kernel's server date and the statements'
// getdate() read it, so dates in a transcript stay the same from run to run.
TEST_F(ScenarioSteps, TheClockSetsTheServerDateAndWhatStatementsReadAsTheDate) {
    // The procedure is found by its exported name and cast to the declared signature. The cast
    // checks nothing, so the declaration must match the exported function.
    auto* serverDate = reinterpret_cast<decl::maltorn::s_GetSrvDateTime_::Signature*>(
        Host().linker().HostModule("MALTORN").Find("s_GetSrvDateTime_").address);
    ASSERT_NE(serverDate, nullptr);
    const struct {
        const char* step;
        values::PlatformDate date;
        const char* statementDate;
    } cases[] = {{"clock 2026-03-05 10:00:00", values::MakeDate(5, 3, 2026), "2026-03-05 10:00:00.000"},
                 {"clock 2027-01-01 00:00:59", values::MakeDate(1, 1, 2027), "2027-01-01 00:00:59.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The clock belongs to the host and outlasts the runner: both reads below happen after the
        // run has ended.
        EXPECT_TRUE(Run(std::string(c.step) + "\n"));
        EXPECT_EQ(serverDate(0), c.date);
        EXPECT_EQ(Column("SELECT getdate()"), std::vector<std::string>{c.statementDate});
    }
    // Without a set clock getdate() follows the machine's date again. The first 10 characters are
    // the date part, compared inside SQL; the result 1 is cast to TEXT because Column reads only
    // strings.
    Host().system().SetClock(std::nullopt);
    EXPECT_EQ(Column("SELECT CAST(substr(getdate(), 1, 10) = date('now', 'localtime') AS TEXT)"),
              std::vector<std::string>{"1"});
}

TEST_F(ScenarioSteps, CallStateAndCurrentRefuseWhatTheyCannotPass) {
    // The refusals cover the kind, number and range of arguments. The word state stands for a
    // pointer only, so f_Add_, which takes integers, refuses it, and 70000 lies above 32767, the
    // largest signed 16-bit value.
    const struct {
        const char* step;
        const char* failure;
    } cases[] = {
        {"call MALTORN s_MM_LoadModule_ 1",
         "step failed: MALTORN.s_MM_LoadModule_ takes a pointer as argument 1: only 0 or state can be passed"},
        {"call MALTORN s_GetDornInfo_",
         "step failed: MALTORN.s_GetDornInfo_ does not take integers and pointers and answer an integer"},
        {"call TestAlpha f_Add_ 1", "step failed: TestAlpha.f_Add_ takes 2 arguments"},
        {"call TestAlpha f_Add_ 1 2 3", "step failed: TestAlpha.f_Add_ takes 2 arguments"},
        {"call TestAlpha f_Add_ 1 x", "step failed: not an integer: x"},
        {"call TestAlpha f_Add_ state 1", "step failed: not an integer: state"},
        {"state 1 70000", "step failed: not a 16-bit integer: 70000"},
        {"task-state x", "step failed: task-state takes a task code"},
        {"current TestAlpha AlphaTable x", "step failed: not a record id: x"},
        {"current TestGamma AlphaTable 1", "step failed: module TestGamma is not loaded"},
        {"current TestAlpha Nowhere 1", "step failed: TestAlpha has no open table Nowhere"},
    };
    // TestAlpha has to be loaded first, or its cases would fail for the missing module instead of
    // the reason they name. The good call, 2 + -5 = -3, shows that negative arguments pass.
    ASSERT_TRUE(Run("load TestAlpha\ncall TestAlpha f_Add_ 2 -5\n"));
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Answer), std::vector<std::string>{"-3"});
    // One runner takes all the cases, so a refused step must leave it able to run the next one.
    host::ScenarioRunner runner(Host());
    for (const auto& c : cases) {
        Host().transcript().Clear();
        EXPECT_FALSE(runner.RunStep(c.step)) << c.step;
        EXPECT_EQ(Failures(), std::vector<std::string>{c.failure});
    }
}

TEST_F(ScenarioSteps, StateGivesACallTheCallersStateBlockWithTheRestZero) {
    // Words count from 0: after "state 7 -5" word 1 is -5, and word 42, the last of 43, is 0. A
    // later "state 3" replaces the whole block rather than its first word, so word 1 reads 0
    // again.
    ASSERT_TRUE(
        Run("load TestAlpha\nstate 7 -5\ncall TestAlpha f_StateWord_ state 1\n"
            "call TestAlpha f_StateWord_ state 42\nstate 3\ncall TestAlpha f_StateWord_ state 1\n"));
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Answer), (std::vector<std::string>{"-5", "0", "0"}));
    std::string tooLong = "state";
    // 44 words are one more than the block holds; the step must refuse them rather than write past
    // its end.
    for (int word = 0; word < 44; ++word) tooLong += " 0";
    Host().transcript().Clear();
    EXPECT_FALSE(host::ScenarioRunner(Host()).RunStep(tooLong));
    EXPECT_EQ(Failures(), std::vector<std::string>{"step failed: state takes at most 43 words"});
}

TEST_F(ScenarioSteps, TaskStateKeepsTheStateBlockAsTheUsersStateOfTheTask) {
    // task-state stores the block as it stands at that step. The "state 3" after it changes only
    // the block for later calls, so the stored first word must still be 7.
    ASSERT_TRUE(Run("state 7 -5\ntask-state 401\nstate 3\n"));
    std::array<int16_t, 43> kept{};
    // The block is read back for the host's current user and the same task code; the size is given
    // in bytes, 43 words of 2 bytes making 86.
    ASSERT_EQ(host::ModuleState::LoadSaveTaskStt(0, 0, Host().systemInfo().user, 401, kept.data(), sizeof kept), 1);
    EXPECT_EQ(kept[0], 7);
    EXPECT_EQ(kept[1], -5);
    EXPECT_EQ(kept[2], 0);
}

TEST_F(ScenarioSteps, AnswersChoicesAndUiActionsLeftUnusedFailTheRun) {
    // No step here opens a box or a window, so everything queued is left over when the run ends.
    EXPECT_FALSE(
        Run("answer 60417\nanswer 60418\nui press ok\nfile a.DBF\nlist-choice 7\nlist-choice 8\n"
            "choice-box Да\n"));
    // Leftovers are reported by kind in a fixed order, not in the order queued: the UI action
    // comes third in the text and first in the notes.
    EXPECT_EQ(Failures(), (std::vector<std::string>{"step failed: the run ended with 1 ui actions never played",
                                                    "step failed: the run ended with 2 answers never used",
                                                    "step failed: the run ended with 1 file choices never used",
                                                    "step failed: the run ended with 2 list choices never used",
                                                    "step failed: the run ended with 1 choice-box picks never used"}));
}

// A plain library (the administration library) asks through the system table: a Yes/No box takes
// the run's next answer, a message box none, and a question without an answer is marked for the step.
TEST_F(ScenarioSteps, YesNoBoxesOfTheSystemTableTakeTheQueuedAnswers) {
    const SystemApi* system = VeltaSystem();
    Host().boxes().PushAnswer(kBoxAnswerNo);
    // A plain message box answers 1 and leaves the queued No in place, or the question after it
    // would find the queue empty.
    EXPECT_EQ(system->MessageBox("Не найден", "Ошибка", kBoxIconError), 1);
    EXPECT_EQ(system->MessageBox("Продолжить?", "Ошибка", kBoxIconError | kBoxYesNo), kBoxAnswerNo);
    EXPECT_FALSE(Host().boxes().TakeUnanswered());
    // The single answer is used up by now. The box must still return, with something other than
    // Yes, so that an unexpected question is not taken as agreed to.
    EXPECT_NE(system->MessageBox("Продолжить?", "Ошибка", kBoxIconError | kBoxYesNo), kBoxAnswerYes);
    EXPECT_TRUE(Host().boxes().TakeUnanswered());
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Box),
              (std::vector<std::string>{"Не найден", "Продолжить?", "Продолжить?"}));
}

TEST_F(ScenarioSteps, UiActionsRefuseWordsTheyCannotRead) {
    // A word that can't be read and a word that is absent are told apart: "12x" is named as a bad
    // record id, while an action without its operand is no UI action at all. A line path allows
    // neither a 0 nor an empty part.
    const std::pair<const char*, const char*> cases[] = {
        {"ui choose base-document 12x", "step failed: not a record id: 12x"},
        {"ui choose base-document", "step failed: not a UI action: choose base-document"},
        {"ui press okay", "step failed: not a code: okay"},
        {"ui line 1/0", "step failed: not a line: 1/0"},
        {"ui line 1//2", "step failed: not a line: 1//2"},
        {"ui line", "step failed: not a UI action: line"},
        {"ui expect-cell 0x6000191", "step failed: not a UI action: expect-cell 0x6000191"},
    };
    for (const auto& [step, failure] : cases) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(Run(std::string(step) + "\n"));
        // The exact list also shows that a refused action is not queued, as the end of the run
        // would otherwise add a note about an action never played.
        EXPECT_EQ(Failures(), std::vector<std::string>{failure});
        Host().transcript().Clear();
    }
}

// The transcript tells each action as the scenario wrote it, a named code by its name.
TEST(UiActionText, ReadsBackEveryActionAsWritten) {
    // Codes with a name come back as the name, 60417 as ok and 27 as esc, while 60468 stays a
    // number. The other texts return unchanged, including those whose last operand has several
    // words.
    const std::pair<const char*, const char*> cases[] = {
        {"type date 02.03.2026", "type date 02.03.2026"},
        {"type kekv", "type kekv"},
        {"pick view Смета с изменениями", "pick view Смета с изменениями"},
        {"choose base-document 12", "choose base-document 12"},
        {"press 60417", "press ok"},
        {"press 60468", "press 60468"},
        {"check full-kekv off", "check full-kekv off"},
        {"select commitments 1", "select commitments 1"},
        {"mark commitments 2", "mark commitments 2"},
        {"edit rows 2 KshTmpD_SumY 45.50", "edit rows 2 KshTmpD_SumY 45.50"},
        {"page obligations-page", "page obligations-page"},
        {"answer no", "answer no"},
        {"key 27", "key esc"},
        {"key-in rows enter", "key-in rows enter"},
        {"expect basis-number disabled", "expect basis-number disabled"},
        {"expect-text date 05.03.2026", "expect-text date 05.03.2026"},
        {"expect-box Сохранение невозможно.", "expect-box Сохранение невозможно."},
        {"break", "break"},
        {"close", "close"},
        {"line 1/2", "line 1/2"},
        {"focus 0x6000191", "focus 0x6000191"},
        {"expect-cell 0x6000191 150.00", "expect-cell 0x6000191 150.00"},
        {"expect-cell total 0x6000191 100.00", "expect-cell total 0x6000191 100.00"},
    };
    for (const auto& [written, told] : cases) {
        const host::ScenarioStep step = host::ParseStep(written);
        host::UiAction action;
        std::string error;
        // A text that does not parse ends the test here, since the action would hold nothing worth
        // comparing.
        ASSERT_TRUE(host::ParseUiAction(step.words, action, error)) << written << ": " << error;
        EXPECT_EQ(host::UiActionText(action), told);
    }
}

// A dictionary procedure of codes (10, 4, 12) answering the field "total" (2 decimals): the
// integer, the text's length and the number added up.
struct SumEntry {
    // Static, because the answer is a field that points at this value and is read after Call has
    // returned.
    static inline int64_t total = 0;
    static inline MeroFD field = DataField("total", &total, kTypeSum, 8, 2);
    // Each argument fills one pointer-sized cell: the integer by value, the text as its address,
    // the number as the address of a field descriptor.
    static uintptr_t Call(const uintptr_t* cells) {
        const auto* number = reinterpret_cast<const MeroFD*>(cells[2]);
        int64_t value;
        std::memcpy(&value, number->storage, sizeof value);
        // The sum is built in hundredths. For 5, abc and 1.25 it is 500 + 300 + 125 = 925, told as
        // 9.25; for -1, ab and 0,5 it is -100 + 200 + 50 = 150. The negative integer must
        // therefore reach its cell sign-extended.
        total = static_cast<int64_t>(cells[0]) * 100 +
                static_cast<int64_t>(std::strlen(reinterpret_cast<const char*>(cells[1]))) * 100 + value / 10000;
        return reinterpret_cast<uintptr_t>(&field);
    }
};

TEST_F(ScenarioSteps, ScriptCallsADictionaryProcedureWithArgumentsOfItsCodes) {
    static const uint8_t codes[] = {10, 4, 12, 0};
    // The dictionary holds plain pointers to these descriptors; static storage keeps them valid
    // past the test body, while the host is taken down.
    static MeroFD entry;
    entry.name = "SUM3";
    entry.kind = kFdProcedure;
    entry.procedure = reinterpret_cast<void*>(&SumEntry::Call);
    entry.arguments = codes;
    entry.result = 12;
    static FdHead header;
    header.name = "_TEST";
    header.kind = kFdDictionary;
    static PIC dictionary[] = {nullptr, &header, &entry, nullptr};
    Host().platform().dictionaries().Register("TestScript", dictionary);
    Host().platform().dictionaries().Link(header.flags);
    // The second call writes its number with a comma, which must be read like a decimal point.
    ASSERT_TRUE(Run("script SUM3 5 abc 1.25\nscript SUM3 -1 ab 0,5\n"));
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Answer),
              (std::vector<std::string>{"total 9.25", "total 1.50"}));
    // _TEST is the name of the dictionary's header entry, so a search by name alone would find it;
    // the step has to check that the entry is a procedure.
    const struct {
        const char* step;
        const char* failure;
    } cases[] = {
        {"script", "step failed: script takes a procedure name"},
        {"script NOPE 1", "step failed: no dictionary procedure NOPE"},
        {"script _TEST", "step failed: no dictionary procedure _TEST"},
        {"script SUM3 5 abc", "step failed: SUM3 takes 3 arguments"},
        {"script SUM3 x abc 1", "step failed: not an integer: x"},
        {"script SUM3 5 abc 1.2x", "step failed: not a number: 1.2x"},
    };
    host::ScenarioRunner runner(Host());
    for (const auto& c : cases) {
        Host().transcript().Clear();
        EXPECT_FALSE(runner.RunStep(c.step)) << c.step;
        EXPECT_EQ(Failures(), std::vector<std::string>{c.failure});
    }
}

}  // namespace
}  // namespace velta::test
