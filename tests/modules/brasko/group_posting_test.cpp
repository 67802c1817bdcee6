// Posting marked obligations in one transaction, the retry of a failing commit, and the undo record
// of an obligation's posted mark, through the test module that carries the obligation library.
#include "brasko_fixture.h"
#include "maltorn/boxes.h"
#include "peldor/postings.h"
#include "routines_exports.h"
#include "storage/write_faults.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace test_obligation_routines = decl::test_obligation_routines;

// The marks of the selection list are kept under this set number. Marks reads its size, which has
// to be 0 once a posting is over.
constexpr uint32_t kMarkSet = 1705;

class GroupPostingTest : public BraskoTest {
protected:
    // Obligations 7 to 10 each get a line numbered ten times their record, 70 to 100, and a
    // register number equal to the record. A message that names a document therefore reads the
    // same whichever of the two it uses.
    void SetUp() override {
        Start(1, "TestObligationRoutines");
        SeedCommitment();
        for (int32_t rcd : {7, 8, 9, 10}) SeedObligation(rcd, Day(2, 3, 2026), rcd, {{rcd * 10, 40, kMicro}});
    }
    // Direction 1 posts and 0 unposts; the result is the record number of the current obligation.
    // The transcript is cleared first, so PeldorCalls and BoxTexts then tell about this call
    // alone.
    int32_t Post(int32_t current, const std::vector<int32_t>& marked, uint8_t direction = 1) {
        Host().transcript().Clear();
        return Call<test_obligation_routines::f_PostRfo_>(current, marked.data(), static_cast<int>(marked.size()),
                                                          direction);
    }
    // One ledger state for each of obligations 7, 8, 9 and 10, in that order: 2 is posted, 0 is
    // not.
    std::vector<int> States() {
        std::vector<int> states;
        for (uint32_t rcd : {7u, 8u, 9u, 10u}) states.push_back(Host().postings().DocState(311, rcd));
        return states;
    }
    int Marks() { return Call<decl::quentar::s_SizeMarker_>(kMarkSet, 0); }
};

TEST_F(GroupPostingTest, MarkedObligationsArePostedInOneTransactionAndTheListIsLeftAsItWas) {
    ASSERT_EQ(Post(9, {}), 9);
    // Obligation 9 is posted already: marked again, it is skipped, never loaded twice.
    EXPECT_EQ(Post(7, {8, 9, 10}), 7);
    // The number in brackets is the transaction: posting 9 took the first, so this is 2, and it is
    // shared by both documents up to the release. Posting 7 takes 3 later, which makes the
    // unposting below 4.
    EXPECT_EQ(PeldorCalls(),
              (std::vector<std::string>{"f_StartEntTrans_(lPlsBook)",
                                        "f_Entry_LoadDocTail_(2, tail 311/8, undo[Состояние документа])",
                                        "f_Entry_LoadDocTail_(2, tail 311/10, undo[Состояние документа])",
                                        "f_CommitEntTrans_(2)", "f_Entry_ShowTransHint_(2)", "f_ReleaseEntTrans_(2)"}));
    EXPECT_EQ(States(), (std::vector<int>{0, 2, 2, 2}));
    // The indicator counts every mark, the skipped one too.
    EXPECT_EQ(CountCalls("KAVUNE.s_RedrawIndic_(3, null)"), 1u);
    EXPECT_EQ(Marks(), 0);

    // Without marks only the current obligation; unposting undoes it.
    EXPECT_EQ(Post(7, {}), 7);
    EXPECT_EQ(States(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(Post(8, {}, 0), 8);
    EXPECT_EQ(PeldorCalls(),
              (std::vector<std::string>{"f_StartEntTrans_(lPlsBook)",
                                        "f_Entry_UnloadDocTail_(4, tail 311/8, undo[Состояние документа])",
                                        "f_CommitEntTrans_(4)", "f_Entry_ShowTransHint_(4)", "f_ReleaseEntTrans_(4)"}));
    EXPECT_EQ(States(), (std::vector<int>{2, 0, 2, 2}));
    EXPECT_EQ(Marks(), 0);
}

TEST_F(GroupPostingTest, AnObligationAlreadyInTheTargetStateStartsNoTransaction) {
    ASSERT_EQ(Post(7, {}), 7);
    EXPECT_EQ(Post(7, {8}), 7);
    EXPECT_EQ(Post(9, {}, 0), 9);
    EXPECT_TRUE(PeldorCalls().empty());
    EXPECT_EQ(States(), (std::vector<int>{2, 0, 0, 0}));
}

// Only yes commits again; no, cancel and a question that could not be shown roll back.
TEST_F(GroupPostingTest, AFailedCommitIsRetriedOnlyOnYes) {
    struct Case {
        int answer;
        std::vector<int> states;
        const char* ending;
    };
    // The loads are the same in every case; the answer to the retry question decides whether a
    // second commit or a rollback follows. The hint and the release come after either.
    const Case cases[] = {{60417, {0, 2, 0, 2}, "f_CommitEntTrans_"},
                          {60418, {0, 0, 0, 0}, "f_RollbackEntTrans_"},
                          {60423, {0, 0, 0, 0}, "f_RollbackEntTrans_"},
                          {0, {0, 0, 0, 0}, "f_RollbackEntTrans_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Just one commit is made to fail, so the second, after yes, goes through.
        Host().postings().FailCommits(1);
        Host().boxes().PushAnswer(c.answer);
        Post(8, {8, 10});
        std::vector<std::string> names;
        // Only the names are kept: the transaction numbers in the arguments grow from case to
        // case.
        for (const std::string& call : PeldorCalls()) names.push_back(call.substr(0, call.find('(')));
        EXPECT_EQ(names, (std::vector<std::string>{"f_StartEntTrans_", "f_Entry_LoadDocTail_", "f_Entry_LoadDocTail_",
                                                   "f_CommitEntTrans_", c.ending, "f_Entry_ShowTransHint_",
                                                   "f_ReleaseEntTrans_"}));
        EXPECT_EQ(States(), c.states);
        std::vector<std::string> boxes = {"Внимание | Повторить попытку?"};
        // Every ending but yes adds a second box, telling the user that no document was posted.
        if (c.answer != 60417)
            boxes.emplace_back("Проведение в главную книгу | Проводки не сохранены: ни один документ не проведен.");
        EXPECT_EQ(BoxTexts(), boxes);
        EXPECT_EQ(Marks(), 0);
        Call<test_obligation_routines::f_PostRfo_>(8, nullptr, 0, uint8_t{0});  // back to unposted for the next case
        Call<test_obligation_routines::f_PostRfo_>(10, nullptr, 0, uint8_t{0});
    }
}

// A write failing anywhere in the posting of marked obligations leaves each of them posted or not,
// those left out named at the end; a commit that fails once is committed again on yes.
TEST_F(GroupPostingTest, AWriteFailingAnywhereLeavesEachObligationPostedOrNamed) {
    bool failed = true;
    // Each round fails one write later than the round before, on a fresh environment. The loop
    // ends with the first round in which no write fails, when the number has passed the last write
    // of the posting; 100 is a stop against running on forever.
    for (int write = 1; failed && write < 100; ++write) {
        SCOPED_TRACE(write);
        TearDown();
        SetUp();
        // Queued in case the failing write is the commit, so that the retry question finds its
        // yes.
        Host().boxes().PushAnswer(60417);
        storage::FailWriteAt(Database().Handle(), write);
        Post(7, {7, 8, 9, 10});
        // Disarmed at once, so that the fault cannot hit the checks or the next round's setup.
        storage::FailWriteAt(nullptr, 0);
        std::string refused;
        const std::vector<int> states = States();
        for (size_t at = 0; at < states.size(); ++at) {
            ASSERT_TRUE(states[at] == 0 || states[at] == 2) << states[at];
            // Position 0 is obligation 7: with the first and third left out the text is "7, 9",
            // the form in which the closing message lists them.
            if (states[at] == 0) refused += (refused.empty() ? "" : ", ") + std::to_string(7 + at);
        }
        const std::vector<std::string> boxes = BoxTexts();
        // A failed write shows itself by a box with this title; no such box means that the round
        // ran through untouched.
        failed = std::any_of(boxes.begin(), boxes.end(),
                             [](const std::string& box) { return box.starts_with("Главная книга | "); });
        if (!refused.empty()) {
            EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                                "Проведение в главную книгу | Не проведены документы: " + refused),
                      boxes.end());
        }
    }
    // Tells an end by a round without failure from an end by the limit of 100.
    EXPECT_FALSE(failed);
    EXPECT_EQ(States(), (std::vector<int>{2, 2, 2, 2}));
}

TEST_F(GroupPostingTest, TheUndoRecordPutsBackOrReversesThePostedMark) {
    struct Case {
        uint8_t state, redo, gone;
        int answer;
        uint8_t mark;
    };
    // An undo gives back the recorded state, 2 or 0. A redo reverses it: 2 becomes 0, and 0
    // becomes 1, not 2. With gone set the call answers 0 and the mark comes back as 0xFF,
    // whichever direction was asked for.
    const Case cases[] = {
        {2, 0, 0, 1, 2}, {0, 0, 0, 1, 0}, {2, 1, 0, 1, 0}, {0, 1, 0, 1, 1}, {2, 0, 1, 0, 0xFF}, {2, 1, 1, 0, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.redo ? " redo" : " undo") + (c.gone ? " gone" : ""));
        uint8_t mark = 0;
        EXPECT_EQ(Call<test_obligation_routines::f_UndoMark_>(c.state, c.redo, c.gone, &mark), c.answer);
        EXPECT_EQ(mark, c.mark);
    }
}

}  // namespace
}  // namespace velta::test
