// The financial-obligations page of the legal-commitment editor, run with the obligation editor
// by name: the rights its commands need, and the posting of an obligation whose postings the
// obligation editor rewrote.
#include <string>
#include <vector>

#include "core/linker.h"
#include "core/loader.h"
#include "legal_commitments/exports.h"
#include "maltorn/boxes.h"
#include "peldor/postings.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn_boxes.h"

namespace velta::test {
namespace {

constexpr int kEditObligation = 318, kCopyObligation = 319;
constexpr int kDeleteObligation = 60467;  // Del on the grid: no menu item stands before it
constexpr int kPostingsCommand = 274;
constexpr uint32_t kNoEditRight = 1u << 2;
constexpr const char* kObligationForm = "form FIN\\wRubFinForm opened";

uint32_t g_refusedActions = 0;
uint32_t Actions(int16_t) { return g_refusedActions; }

class ObligationsPageTest : public SavrelTest {
protected:
    void SetUp() override {
        StartSavrel();
        ASSERT_EQ(Host().loader().Load("Brasko"), 1);
        Host().linker().HostModule("LANTEM").Replace<decl::lantem::s_GetAccOuAct_>(&Actions);
        SeedCommitment();
        Database().Execute("UPDATE RubRec SET RubRec_DcCd = 'Д-1', RubRec_DcSm = 5800 WHERE RubRec_Rcd = 100");
        SeedObligation(500, Day(2, 3, 2026), 1, {{600, 40, 100 * kMicro}});
    }
    void TearDown() override {
        g_refusedActions = 0;
        SavrelTest::TearDown();
    }
    // Commitment 100 opened for editing with `command` pressed on its obligations page, then closed.
    void RunCommand(int command) {
        // Picking the row opens it, as a double click does.
        // The window asks for the menu's states before a command of it is used.
        Script().Page("obligations-page").Select("obligations", 1).Press(kEventEsc);
        Script().Press(kEventMenuStates).Press(command);
        if (command == kCopyObligation || command == kEditObligation) Script().Press(kEventEsc);
        Script().Press(kEventEsc);
        Call<decl::savrel::f_FinUob_EditDoc_>(100, nullptr, nullptr, nullptr, nullptr);
    }
    size_t ObligationForms() {
        size_t forms = 0;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note == kObligationForm) ++forms;
        return forms;
    }
};

// Delete and copy change the commitment's obligations, so without the right to edit they call
// nothing; with it, the obligation is deleted and the copy opens the obligation editor. The menu
// refuses a copy without the right before the page sees it; Del reaches the page itself.
TEST_F(ObligationsPageTest, DeleteAndCopyNeedTheRightToEdit) {
    const struct {
        const char* name;
        uint32_t refused;
        int command;
        std::vector<std::string> obligations;
        size_t forms;
    } cases[] = {
        {"delete with the right", 0, kDeleteObligation, {}, 1},
        {"delete without it", kNoEditRight, kDeleteObligation, {"500"}, 1},
        {"copy with the right", 0, kCopyObligation, {"500"}, 2},
        {"copy without it", kNoEditRight, kCopyObligation, {"500"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g_refusedActions = c.refused;
        // A delete that reached the obligation editor would be confirmed.
        if (c.command == kDeleteObligation) Host().boxes().PushAnswer(decl::maltorn::kAnswerYes);
        RunCommand(c.command);
        const bool menuRefuses = c.command == kCopyObligation && c.refused != 0;
        EXPECT_EQ(Host().windows().TakeScriptFailure(), menuRefuses);
        EXPECT_EQ(Rows("SELECT RubFin_Rcd FROM RubFin", 1), c.obligations);
        EXPECT_EQ(ObligationForms(), c.forms);
        const bool refusedDelete = c.command == kDeleteObligation && c.refused != 0;
        EXPECT_EQ(Host().boxes().QueuedAnswers(), refusedDelete ? 1u : 0u);
    }
}

// An obligation whose postings the obligation editor rewrote (it answers 2) is posted unless it is
// already; an answer of 1 posts nothing.
TEST_F(ObligationsPageTest, AnObligationWithRewrittenPostingsIsPosted) {
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        Database().Execute("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('SsuPostingsEditable', '1')");
        Host().postings().ScriptEditor({answer, answer, answer, answer});
        Script().Page("obligations-page").Select("obligations", 1);
        Script().Press(kPostingsCommand).Press(kEventOk).Press(kEventOk).Press(kEventEsc);
        Call<decl::savrel::f_FinUob_EditDoc_>(100, nullptr, nullptr, nullptr, nullptr);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Host().postings().DocState(311, 500), answer == 2 ? 2 : 0);
    }
}

}  // namespace
}  // namespace velta::test
