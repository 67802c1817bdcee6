// The posting transaction guard against the host's posting module.
#include "forms_fixture.h"
#include "peldor/postings.h"
#include "storage/catalogue.h"
#include "storage/schema_files.h"
#include "tables/base_service.h"

namespace velta::test {
namespace {

namespace test_forms = decl::test_forms;

// These match the document that f_Post_ posts, seen in the log as "tail 311/7".
constexpr uint16_t kKind = 311;
constexpr uint32_t kRecord = 7;

class PostingTest : public FormsTest {
protected:
    // PELDOR keeps the posting states in the host's tables.
    void SetUp() override {
        // The host has to be running first, since both its connection and its resource directory
        // are needed to create the tables.
        FormsTest::SetUp();
        storage::CreateSchemaTables(Host().tables().Catalogue().WorkConnection(),
                                    Host().config().resourceDir / "schema");
    }

    // Calls to other modules drop out and the order is kept, so the tests can compare the whole
    // sequence.
    std::vector<std::string> PeldorCalls() const { return Stripped(Calls(), "PELDOR."); }
};

// The argument of f_Post_ picks how the guard ends: 0 leaves it open, 1 rolls back, 2 commits
// twice, 3 throws. Left open, it commits by itself before the release, and the document reaches
// state 2.
TEST_F(PostingTest, GuardLeftOpenCommitsAndReleases) {
    EXPECT_EQ(Call<test_forms::f_Post_>(0), 0);
    EXPECT_EQ(PeldorCalls(),
              (std::vector<std::string>{"f_StartEntTrans_(lPlsBook)", "f_Entry_LoadDocTail_(1, tail 311/7, null)",
                                        "f_CommitEntTrans_(1)", "f_ReleaseEntTrans_(1)"}));
    EXPECT_EQ(Host().postings().DocState(kKind, kRecord), 2);
}

// After an explicit rollback the guard's end must add neither a commit nor a second rollback;
// comparing the full list proves both.
TEST_F(PostingTest, RolledBackGuardOnlyReleases) {
    Call<test_forms::f_Post_>(1);
    EXPECT_EQ(PeldorCalls(),
              (std::vector<std::string>{"f_StartEntTrans_(lPlsBook)", "f_Entry_LoadDocTail_(1, tail 311/7, null)",
                                        "f_RollbackEntTrans_(1)", "f_ReleaseEntTrans_(1)"}));
    EXPECT_EQ(Host().postings().DocState(kKind, kRecord), 0);
}

TEST_F(PostingTest, SecondCommitAnswersFalseWithoutACall) {
    EXPECT_EQ(Call<test_forms::f_Post_>(2), 0);
    EXPECT_EQ(CountCalls("PELDOR.f_CommitEntTrans_(1)"), 1u);
}

// The exception does not leave the module: the caller sees -1. Here the guard itself rolls back,
// where a normal end would have committed.
TEST_F(PostingTest, ExceptionInsideRollsBackAndReleases) {
    EXPECT_EQ(Call<test_forms::f_Post_>(3), -1);
    EXPECT_EQ(PeldorCalls(),
              (std::vector<std::string>{"f_StartEntTrans_(lPlsBook)", "f_Entry_LoadDocTail_(1, tail 311/7, null)",
                                        "f_RollbackEntTrans_(1)", "f_ReleaseEntTrans_(1)"}));
    EXPECT_EQ(Host().postings().DocState(kKind, kRecord), 0);
}

// The failed commit is neither repeated nor followed by a rollback call in this check's terms: one
// commit is logged, and the release finds the transaction still open and notes it.
TEST_F(PostingTest, FailedCommitLeavesTheDocumentUnpostedAndTheReleaseDiscardsIt) {
    Host().postings().FailCommits(1);
    Call<test_forms::f_Post_>(0);
    EXPECT_EQ(CountCalls("PELDOR.f_CommitEntTrans_(1)"), 1u);
    EXPECT_EQ(Host().postings().DocState(kKind, kRecord), 0);
    const auto notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "posting transaction 1 released open"), notes.end());
    ASSERT_EQ(Boxes().size(), 1u);
    // The box text is cut where its origin part begins, so only the title and message are
    // compared.
    EXPECT_EQ(Boxes()[0].title + " | " + Boxes()[0].text.substr(0, Boxes()[0].text.find("\n\nOwner: ")),
              "Ошибка | Проводки не сохранены: транзакция 1 не зафиксирована.");
}

// With the start procedure removed the transaction number is 0. Commit and rollback are then
// skipped, but the release is still called with 0, once for each of the two posts.
TEST_F(PostingTest, NoTransactionMeansNoCommitOrRollback) {
    Host().linker().HostModule("PELDOR").Remove("f_StartEntTrans_");
    EXPECT_EQ(Call<test_forms::f_Post_>(2), 0);
    EXPECT_EQ(Call<test_forms::f_Post_>(1), 0);
    EXPECT_EQ(CountCalls("PELDOR.f_CommitEntTrans_(0)"), 0u);
    EXPECT_EQ(CountCalls("PELDOR.f_RollbackEntTrans_(0)"), 0u);
    EXPECT_EQ(CountCalls("PELDOR.f_ReleaseEntTrans_(0)"), 2u);
}

}  // namespace
}  // namespace velta::test
