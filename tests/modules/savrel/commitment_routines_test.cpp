// Writing a legal commitment, deleting one, and closing and opening marked ones, through the test
// module that carries Savrel's routines.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "caspin/pre_posting_scripts.h"
#include "child_process.h"
#include "core/linker.h"
#include "maltorn/boxes.h"
#include "peldor/postings.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace ob = obligations;
namespace caspin = decl::caspin;
using storage::testing::Channel;
using storage::testing::ChildProcess;

using decl::maltorn::kAnswerNo;
using decl::maltorn::kAnswerYes;

class CommitmentRoutinesTest : public SavrelTest {
protected:
    void SetUp() override {
        StartRoutines();
        SeedCommitment();
    }
    // A fresh host and catalogue: a module keeps the host procedures it resolved until unloaded.
    void Restart() {
        // SetUp has already started a host, so there is a running one to end here before another
        // is started. The seed comes last because it writes into the new host's catalogue.
        TearDown();
        StartRoutines();
        SeedCommitment();
    }
    // Makes day 70 the current record of the register-day table: the number goes into the record
    // buffer, index 2 is chosen, and GetKey reads the matching row. A failed ASSERT leaves only
    // this helper, so the calling test would still go on.
    void PositionDay() {
        State().rubD->rcd = 70;
        Service().SelectIndex(State().rubDTable, 2);
        ASSERT_EQ(Service().GetKey(State().rubDTable), 1);
    }
    // The commitment's analytics rows, and one of an obligation that must stay.
    void SeedAnalytics() {
        // Both rows carry document number 100 and differ only in the document code, 35 against
        // 311. A delete that went by the number alone would take the second row too.
        Database().Execute(
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES (35, 100, 5, 10), "
            "(311, 100, 5, 10)");
    }
    // Counts entries in the transcript by their beginning, because the arguments follow the name.
    // The count runs from the last Clear, so a test clears the transcript just before the call it
    // measures.
    int ScriptRuns() {
        const auto calls = Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.starts_with("CASPIN.f_CaspinDoc_RunPreTrScript_");
        }));
    }
    // Used after a routine has returned, to show that it left no lock on the commitment, whether
    // it succeeded or gave up.
    bool Locked(int32_t commitment) {
        return Call<decl::maltorn::s_TestLockRecordAbsPrm_>(&ob::g_rubRecTable, commitment, "test", 0) != 0;
    }
    std::vector<std::string> Commitments() { return Rows("SELECT RubRec_Rcd FROM RubRec ORDER BY 1", 1); }
};

// Writing

int RefuseLock(TableDescr*, int32_t, const char*, int) { return 0; }

// Each case puts one line and a commitment without a record number into the shared state, calls
// f_WriteRecord_ and reads both tables back. The commitment's row and its line's row go into one
// list, so an empty list proves that neither was left behind.
TEST_F(CommitmentRoutinesTest, ANewCommitmentIsStoredWithItsLinesOrNotAtAll) {
    struct Case {
        const char* name;
        bool day;
        bool refuseLock;
        int answer;
        std::vector<std::string> rows;  // Rcd|DRcd|RcdOU|DcCd|CdDoc, lines as KEKV|sum
    };
    // In the stored case the first text is register day 70, organisation 5, number Д-1 and
    // document code 35. The second is the line on KEKV record 40, whose 300 * kMicro reads back as
    // 300.00.
    const Case cases[] = {
        {"stored", true, false, 1, {"70|5|Д-1|35", "40|300.00"}},
        {"lock refused", true, true, 0, {}},
        {"no register day", false, false, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Restart();
        if (test.day) {
            PositionDay();
        } else {
            // The seed may have left a day current, so the case without one has to drop the
            // position explicitly.
            Service().Unposition(State().rubDTable);
        }
        // The replacement goes into the host that Restart has just made, and has to be in place
        // before the write asks for the lock.
        if (test.refuseLock)
            Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_LockRecordAbsPrm_>(RefuseLock);
        // With no current record and a zeroed buffer the commitment has the number 0 and counts as
        // new. Left on 100, the buffer would describe the seeded commitment instead.
        Service().Unposition(State().rubRecTable);
        *State().rubRec = {};
        std::snprintf(State().header->dcCd, sizeof State().header->dcCd, "Д-1");
        // The lines table is emptied first, so that the one line inserted below is all the write
        // finds.
        Service().DeleteAll(State().lines);
        *State().line = {};
        State().line->kekRcd = 40;
        State().line->sm = 300 * kMicro;
        ASSERT_EQ(Service().Insert(State().lines), 1);

        EXPECT_EQ(Call<sr::f_WriteRecord_>(uint8_t{1}, uint32_t{0}), test.answer);
        // Commitment 100 and its lines are left out here and in the next query, because the seed
        // stores them in every case.
        std::vector<std::string> rows =
            Rows("SELECT RubRec_DRcd, RubRec_RcdOU, RubRec_DcCd, RubRec_CdDoc FROM RubRec WHERE RubRec_Rcd <> 100", 4);
        const auto lines = Rows("SELECT RubKEK_KEKRcd, RubKEK_KEKSm FROM RubKEKV WHERE RubKEK_RecRcd <> 100", 2);
        rows.insert(rows.end(), lines.begin(), lines.end());
        EXPECT_EQ(rows, test.rows);
        if (test.answer == 1) {
            // A new commitment never goes without a number; its lines name it.
            EXPECT_NE(State().rubRec->rcd, 0);
            EXPECT_EQ(Rows("SELECT RubKEK_RecRcd FROM RubKEKV WHERE RubKEK_RecRcd <> 100", 1),
                      std::vector<std::string>{std::to_string(State().rubRec->rcd)});
            EXPECT_FALSE(Locked(State().rubRec->rcd));
        }
    }
}

// Deleting

int Posted(int16_t, int32_t, int) { return 2; }
int RefuseDelete(TableDescr*, const char*, int) { return 0; }

// The two processes take turns: the parent sends kSeeded once the rows exist, the child answers
// kLocked once it holds the lock, and the parent sends kDone after its checks.
enum Signal : int64_t { kSeeded = 1, kLocked = 2, kDone = 3 };

// Station 2 holds commitment 100's record lock until the parent is done.
int LockAsStation2(host::HostConfig config, const Channel& parent) {
    // The configuration is a copy, so the parent keeps its own station number. Only a lock taken
    // under a different station shows what the delete does against another user.
    config.station = 2;
    // Waiting comes before the host is opened, so this station does not touch the database until
    // commitment 100 is there to be locked.
    parent.Receive();  // seeded
    host::Host host(config);
    TableDescr* rubRec = &ob::g_rubRecTable;
    if (host.platform().baseService().Open(rubRec, 2) != 1) return 1;
    // The linker hands the procedure back by name without a type, so it is cast to the signature
    // declared for it before the call.
    auto lock = reinterpret_cast<decl::maltorn::s_LockRecordAbsPrm_::Signature*>(
        host.linker().Find("MALTORN", "s_LockRecordAbsPrm_"));
    // The exit codes differ, 1 for a table that did not open and 2 for a lock not granted, so the
    // parent's check of Wait tells which step failed.
    if (lock(rubRec, 100, "station2", 0) == 0) return 2;
    parent.Send(kLocked);
    // This second wait is what keeps the lock held while the parent tries its delete.
    parent.Receive();
    host.platform().baseService().Close(rubRec);
    return 0;
}

// The expected boxes and script runs show how far each delete got. The question comes before the
// checks for postings and obligations, and both of those refuse before the script runs, hence
// their count of 0.
TEST_F(CommitmentRoutinesTest, ACommitmentGoesWithItsLinesAndAnalyticsOnlyWhenNothingStandsAgainst) {
    const std::string question = "Сообщение | Удалить документ?";
    struct Case {
        const char* name;
        int32_t id;
        int answer;  // to the question; 0: none asked
        std::function<void()> setup;
        int result;
        std::vector<std::string> boxes;
        int scriptRuns;
    };
    const Case cases[] = {
        {"unknown id", 555, 0, [] {}, 0, {}, 0},
        {"declined", 100, kAnswerNo, [] {}, 0, {question}, 0},
        {"posted",
         100,
         kAnswerYes,
         [this] { Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocStt_>(Posted); },
         0,
         {question, "Внимание | Нельзя удалять документ, если по нему есть провёденные проводки"},
         0},
        {"with obligations",
         100,
         kAnswerYes,
         [this] {
             // One obligation of 1.00 on KEKV record 40 is enough to stop the delete.
             SeedObligation(7, Day(2, 3, 2026), 1, {{20, 40, kMicro}});
         },
         0,
         {question, "Внимание! | Юридическое обязательство содержит финансовые.\r\nУдаление невозможно!"},
         0},
        {"refusing script",
         100,
         kAnswerYes,
         [this] {
             // The script succeeds, returning true, and refuses through the card's byte. The
             // routine then gives up with no box after the question.
             Host().prePostingScripts().Write(35, [](caspin::DocCard& card) {
                 *card.refuse = 1;
                 return true;
             });
         },
         0,
         {question},
         1},
        // The record refuses to go after its lines and analytics rows went: they come back, and the
        // user hears of it.
        {"record not deleted",
         100,
         kAnswerYes,
         [this] {
             // The script has to let the delete pass, or the run would end before it reaches the
             // record whose removal is made to fail.
             Host().prePostingScripts().Write(35, [](caspin::DocCard&) { return true; });
             Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_UnlockDeletePrm_>(RefuseDelete);
         },
         0,
         {question, "Ошибка | Изменения не сохранены."},
         1},
        {"deleted",
         100,
         kAnswerYes,
         [this] { Host().prePostingScripts().Write(35, [](caspin::DocCard& card) { return card.stage == 4; }); },
         1,
         {question},
         1},  // A code without a script hands out no handle: nothing runs and nothing stands against.
        {"no script", 100, kAnswerYes, [this] { Host().prePostingScripts().Remove(35); }, 1, {question}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Restart();
        SeedAnalytics();
        test.setup();
        // Clearing comes after the setup, so that only boxes and calls of the delete itself are
        // counted.
        Host().transcript().Clear();
        if (test.answer != 0) Host().boxes().PushAnswer(test.answer);

        EXPECT_EQ(Call<sr::f_Delete_>(test.id, uint8_t{0}), test.result);
        EXPECT_EQ(BoxTexts(), test.boxes);
        EXPECT_EQ(ScriptRuns(), test.scriptRuns);
        EXPECT_FALSE(Locked(100));
        using Texts = std::vector<std::string>;
        // One flag decides what all three tables must hold, so a delete that removed only some of
        // the rows fails in every direction. The row of code 311 stays in both outcomes.
        const bool deleted = test.result == 1;
        EXPECT_EQ(Commitments(), deleted ? Texts{} : Texts{"100"});
        EXPECT_EQ(Rows("SELECT RubKEK_Rcd FROM RubKEKV ORDER BY 1", 1), (deleted ? Texts{} : Texts{"900", "901"}));
        EXPECT_EQ(Rows("SELECT FinAnl_CdDoc FROM FinAnl ORDER BY 1", 1), (deleted ? Texts{"311"} : Texts{"35", "311"}));
    }
}

TEST_F(CommitmentRoutinesTest, ACommitmentAnotherStationHoldsIsNotDeleted) {
    // The host from SetUp is closed before the child process is created, and a new one is opened
    // afterwards. The child therefore starts while this process has no host running.
    TearDown();
    ChildProcess station2([config = TestConfig()](const Channel& parent) { return LockAsStation2(config, parent); });
    StartRoutines();
    SeedCommitment();
    SeedAnalytics();
    // Sent only after both seeds, because the child opens the tables as soon as it receives this.
    station2.channel().Send(kSeeded);
    ASSERT_EQ(station2.channel().Receive(), kLocked);
    Host().transcript().Clear();

    EXPECT_EQ(Call<sr::f_Delete_>(100, uint8_t{1}), 0);
    // No script run means that the lock is tried before the script, so a script never acts on a
    // commitment this station cannot delete.
    EXPECT_EQ(ScriptRuns(), 0);
    EXPECT_EQ(Commitments(), std::vector<std::string>{"100"});
    EXPECT_EQ(Rows("SELECT FinAnl_CdDoc FROM FinAnl ORDER BY 1", 1), (std::vector<std::string>{"35", "311"}));
    // The child sits in its second Receive until this arrives, so Wait would not return if the two
    // lines changed places.
    station2.channel().Send(kDone);
    EXPECT_EQ(station2.Wait(), 0);
    EXPECT_FALSE(Locked(100));
}

// Closing and opening

class CloseOpenTest : public CommitmentRoutinesTest {
protected:
    void SetUp() override {
        CommitmentRoutinesTest::SetUp();
        // The update gives commitment 100 the code 35 as well, since States looks up all four
        // under that code.
        Database().Execute(
            "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_CdDoc) VALUES (101, 70, 35), (102, 70, 35), "
            "(103, 70, 35); UPDATE RubRec SET RubRec_CdDoc = 35");
    }
    // A close of 1 closes and 0 opens. An empty list of marks goes over as a count of 0, possibly
    // with a null pointer, and the routine then works on the current commitment.
    void CloseOpen(int32_t current, const std::vector<int32_t>& marked, uint8_t close) {
        Host().transcript().Clear();
        Call<sr::f_CloseOpen_>(current, marked.data(), static_cast<int>(marked.size()), close);
    }
    // The states come in the order 100 to 103, with 2 for a closed commitment and 0 for an open
    // one.
    std::vector<int> States() {
        std::vector<int> states;
        for (uint32_t rcd : {100u, 101u, 102u, 103u}) states.push_back(Host().postings().DocState(35, rcd));
        return states;
    }
};

TEST_F(CloseOpenTest, ThreeMarkedCommitmentsCloseAndOpenInOneTransaction) {
    CloseOpen(100, {101, 102, 103}, 1);
    EXPECT_EQ(PeldorCalls(),
              (std::vector<std::string>{"f_StartEntTrans_(lPlsBook)",
                                        "f_Entry_LoadDocTail_(1, tail 35/101, undo[Состояние документа])",
                                        "f_Entry_LoadDocTail_(1, tail 35/102, undo[Состояние документа])",
                                        "f_Entry_LoadDocTail_(1, tail 35/103, undo[Состояние документа])",
                                        "f_CommitEntTrans_(1)", "f_Entry_ShowTransHint_(1)", "f_ReleaseEntTrans_(1)"}));
    // Commitment 100 stays open although it is the current one: as soon as there are marks, only
    // the marked ones are closed.
    EXPECT_EQ(States(), (std::vector<int>{0, 2, 2, 2}));
    EXPECT_EQ(Call<decl::quentar::s_SizeMarker_>(uint32_t{1704}, 0), 0);
    EXPECT_EQ(CountCalls("window.SendCommand(351)"), 1u);

    // Without marks only the current one; opening two of them takes them back.
    CloseOpen(100, {}, 1);
    // From 0, 2, 2, 2 the call above closes 100 and gives 2, 2, 2, 2. Opening 101 and 103 then
    // leaves 2, 0, 2, 0.
    CloseOpen(101, {101, 103}, 0);
    EXPECT_EQ(States(), (std::vector<int>{2, 0, 2, 0}));
}

TEST_F(CloseOpenTest, TheUndoRecordPutsBackOrReversesThePostedMark) {
    struct Case {
        uint8_t state;
        uint8_t redo;
        uint8_t gone;
        int answer;
        uint8_t mark;
    };
    // Without redo the old state comes back as it was, 0 or 2. With redo it is reversed: 0 gives
    // the mark 1, and 2 gives 0. When the document is gone the answer is 0 and the mark 0xFF.
    const Case cases[] = {{0, 0, 0, 1, 0}, {2, 0, 0, 1, 2}, {0, 1, 0, 1, 1}, {2, 1, 0, 1, 0}, {0, 0, 1, 0, 0xFF}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.state) + " " + std::to_string(test.redo) + " " + std::to_string(test.gone));
        uint8_t mark = 0;
        EXPECT_EQ(Call<sr::f_UndoMark_>(test.state, test.redo, test.gone, &mark), test.answer);
        EXPECT_EQ(mark, test.mark);
    }
}

}  // namespace
}  // namespace velta::test
