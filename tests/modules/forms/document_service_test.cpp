// The document service's phase protocol around a document's form.
#include <algorithm>

#include "forms_fixture.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace test_forms = decl::test_forms;
namespace quentar = decl::quentar;

// The tests queue the user's actions first and then start the edit, because that call returns
// after the form has closed. What happened in between is read from the transcript afterwards.
class DocumentServiceTest : public FormsTest {
protected:
    // The phases the service ran, in order, with their answers.
    std::vector<std::string> Phases() { return Stripped(Notes(), "document: "); }
};

// Locate, prepare and load come before the user's actions; Ok then brings validate, save and
// after-save, and the run answers 1 for a saved document. The second argument of f_EditOrder_ is
// what validation answers.
TEST_F(DocumentServiceTest, OkValidatesSavesThenRunsAfterSave) {
    Script().Type("amount", "5").Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 1);
    EXPECT_EQ(Phases(), (std::vector<std::string>{"locate -> 1", "prepare -> 1", "load -> 1", "validate -> 1",
                                                  "save -> 1", "after-save -> 1"}));
}

// A new document has no record to locate, and a copy runs its own phase between locate and
// prepare. A view ends with discard even on Ok and answers 0, as nothing was saved. Deletion goes
// from locate straight to delete and opens no form.
TEST_F(DocumentServiceTest, ModesChooseTheirPhases) {
    struct Case {
        int mode;
        std::vector<std::string> phases;
    };
    const Case cases[] = {
        {quentar::kDocNew, {"prepare -> 1", "load -> 1", "validate -> 1", "save -> 1", "after-save -> 1"}},
        {quentar::kDocCopy,
         {"locate -> 1", "copy -> 1", "prepare -> 1", "load -> 1", "validate -> 1", "save -> 1", "after-save -> 1"}},
        {quentar::kDocView, {"locate -> 1", "prepare -> 1", "load -> 1", "discard -> 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Host().transcript().Clear();
        Script().Press(kEventOk);
        EXPECT_EQ(Call<test_forms::f_EditOrder_>(c.mode, 1), c.mode == quentar::kDocView ? 0 : 1);
        EXPECT_EQ(Phases(), c.phases);
    }
    // Deletion must make no window calls, so those of the forms run above have to be gone before
    // it starts.
    Host().transcript().Clear();
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocDelete, 1), 1);
    EXPECT_EQ(Phases(), (std::vector<std::string>{"locate -> 1", "delete -> 1"}));
    EXPECT_TRUE(WindowCalls().empty());
}

// Both presses of Ok reach validation and are refused, so the form is still there for Esc. As the
// amount was changed, Esc asks whether to save, and No leads to discard and the answer 0.
TEST_F(DocumentServiceTest, RefusedValidationKeepsTheEditorOpen) {
    Script().Type("amount", "5").Press(kEventOk).Press(kEventOk).Answer(kEventNo).Press(kEventEsc);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 0), 0);
    // Had the first refusal closed the form, the remaining steps would have had nothing to act on;
    // no failure means that the script ran through.
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Phases(), (std::vector<std::string>{"locate -> 1", "prepare -> 1", "load -> 1", "validate -> 0",
                                                  "validate -> 0", "discard -> 1"}));
}

// A phase that answers 0 does not always stop the run. After a refused copy the document is still
// prepared, edited and saved, and a refused discard still lets the view end with its usual 0. A
// refused prepare ends the run at once, before load and before a form opens.
TEST_F(DocumentServiceTest, OnlyTheCopyAndDiscardAnswersLeaveTheRunGoing) {
    struct Case {
        int mode;
        int refused;
        int result;
        std::vector<std::string> phases;
    };
    const Case cases[] = {
        {quentar::kDocCopy,
         quentar::kPhaseCopy,
         1,
         {"locate -> 1", "copy -> 0", "prepare -> 1", "load -> 1", "validate -> 1", "save -> 1", "after-save -> 1"}},
        {quentar::kDocView, quentar::kPhaseDiscard, 0, {"locate -> 1", "prepare -> 1", "load -> 1", "discard -> 0"}},
        {quentar::kDocNew, quentar::kPhasePrepare, 0, {"prepare -> 0"}},
        {quentar::kDocEdit, quentar::kPhasePrepare, 0, {"locate -> 1", "prepare -> 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        Host().transcript().Clear();
        // A run that stops at prepare shows no form, so it gets no key press that would stay
        // unused, and its list of window calls must be empty.
        const bool opens = c.refused != quentar::kPhasePrepare;
        if (opens) Script().Press(kEventOk);
        EXPECT_EQ(Call<test_forms::f_EditOrderRefusing_>(c.mode, c.refused), c.result);
        EXPECT_EQ(Phases(), c.phases);
        EXPECT_EQ(WindowCalls().empty(), !opens);
    }
}

// Ok to the question takes the same path as the Ok button, validation included, and answers 1. No
// discards the changes and answers 0.
TEST_F(DocumentServiceTest, EscOnAModifiedDocumentAsksAndFollowsTheAnswer) {
    struct Case {
        int answer;
        int result;
        std::vector<std::string> phasesAfterLoad;
    };
    const Case cases[] = {
        {kEventOk, 1, {"validate -> 1", "save -> 1", "after-save -> 1"}},
        {kEventNo, 0, {"discard -> 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Host().transcript().Clear();
        Script().Type("amount", "5").Answer(c.answer).Press(kEventEsc);
        EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), c.result);
        // The lines below index the first box, so the test has to stop here if there is none.
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].title, "Внимание");
        EXPECT_EQ(Boxes()[0].text, "Сохранить изменения?");
        // Every case opens the document the same way, so the phases up to load are written once
        // and the case adds those that follow the answer.
        std::vector<std::string> expected = {"locate -> 1", "prepare -> 1", "load -> 1"};
        expected.insert(expected.end(), c.phasesAfterLoad.begin(), c.phasesAfterLoad.end());
        EXPECT_EQ(Phases(), expected);
    }
}

TEST_F(DocumentServiceTest, TheSaveQuestionIsAskedInUkrainianForLanguageTwo) {
    // The fixture has already started a host in its default language, and the language is part of
    // the configuration given at the start. The host is therefore taken down and started anew
    // before the script is queued.
    TearDown();
    host::HostConfig config = TestConfig();
    config.language = 2;
    Start(std::move(config));
    Script().Type("amount", "5").Answer(kEventNo).Press(kEventEsc);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "Увага");
    EXPECT_EQ(Boxes()[0].text, "Зберегти зміни?");
}

// Cancel takes back the Esc: the form stays open, the Ok that follows saves, and the run answers
// 1. One question in total shows that Ok itself does not ask.
TEST_F(DocumentServiceTest, CancelledQuestionKeepsTheEditorOpen) {
    Script().Type("amount", "5").Answer(kEventCancel).Press(kEventEsc).Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 1);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(DocumentServiceTest, EscOnAnUnchangedDocumentClosesWithoutAsking) {
    // Nothing was typed, and it is the change that makes Esc ask; without one the run ends at once
    // with 0.
    Script().Press(kEventEsc);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 0);
    EXPECT_TRUE(Boxes().empty());
}

// A save from the document's own form keeps the form open; the changes then count as saved, so
// Esc closes without asking and the run answers saved.
TEST_F(DocumentServiceTest, ASaveFromTheFormKeepsItOpen) {
    struct Case {
        const char* name;
        int mode, valid;
        // The first is what the save answered inside the form, the second what the whole run
        // answered. They differ for a viewed document, where the save answers 1 without running
        // validate or save, and the run still answers 0.
        int answer, result;
        std::vector<std::string> phases;
        size_t questions;
    };
    // After a save from the form, after-save does not run, neither at the save nor at the closing
    // Esc. A refused save leaves the changes unsaved, so Esc asks and No discards them. The viewed
    // document is discarded without a question although an amount was typed.
    const Case cases[] = {
        {"edited",
         quentar::kDocEdit,
         1,
         1,
         1,
         {"locate -> 1", "prepare -> 1", "load -> 1", "validate -> 1", "save -> 1"},
         0},
        {"new", quentar::kDocNew, 1, 1, 1, {"prepare -> 1", "load -> 1", "validate -> 1", "save -> 1"}, 0},
        {"refused",
         quentar::kDocEdit,
         0,
         0,
         0,
         {"locate -> 1", "prepare -> 1", "load -> 1", "validate -> 0", "discard -> 1"},
         1},
        {"viewed: stored already",
         quentar::kDocView,
         1,
         1,
         0,
         {"locate -> 1", "prepare -> 1", "load -> 1", "discard -> 1"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host().transcript().Clear();
        // Esc does not save in any of these cases, so validate and save in the expected phases
        // come from the press of 322.
        Script().Type("amount", "5").Press(322).Press(kEventEsc);
        // Only the refused case leads to a question, so the others get no answer that would be
        // left over.
        if (c.questions != 0) Script().Answer(kEventNo);
        EXPECT_EQ(Call<test_forms::f_EditOrder_>(c.mode, c.valid), c.result);
        EXPECT_EQ(Call<test_forms::f_CurSave_>(), c.answer);
        EXPECT_EQ(Phases(), c.phases);
        EXPECT_EQ(Boxes().size(), c.questions);
    }
}

// Both attempts answer 0, and the two notes tell the refusals apart: one for opening the document
// a second time, one for ending it while its form is still open. The refusals do no harm to the
// session, since the run itself still saves and answers 1.
TEST_F(DocumentServiceTest, TheOpenDocumentIsNeitherOpenedAgainNorEndedFromItsOwnForm) {
    Script().Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 1);
    EXPECT_EQ(Call<test_forms::f_NestedInit_>(), 0);
    EXPECT_EQ(Call<test_forms::f_NestedTerm_>(), 0);
    const std::vector<std::string> notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "the document is already open"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "the document's form is still open"), notes.end());
    Script().Press(kEventEsc);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 0);  // the first session was ended
    EXPECT_EQ(Call<test_forms::f_NestedInit_>(), 0);
}

// Editing and copying start from an existing record, so follow runs ahead of locate. A new
// document has none, and its phases are the same as without the caller's data set.
TEST_F(DocumentServiceTest, ADocumentShownInTheCallersDataSetFollowsItsRecordFirst) {
    struct Case {
        int mode;
        std::vector<std::string> phases;
    };
    const Case cases[] = {
        {quentar::kDocEdit,
         {"follow -> 1", "locate -> 1", "prepare -> 1", "load -> 1", "validate -> 1", "save -> 1", "after-save -> 1"}},
        {quentar::kDocCopy,
         {"follow -> 1", "locate -> 1", "copy -> 1", "prepare -> 1", "load -> 1", "validate -> 1", "save -> 1",
          "after-save -> 1"}},
        {quentar::kDocNew, {"prepare -> 1", "load -> 1", "validate -> 1", "save -> 1", "after-save -> 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Host().transcript().Clear();
        Script().Press(kEventOk);
        EXPECT_EQ(Call<test_forms::f_EditOrderInLines_>(c.mode), 1);
        EXPECT_EQ(Phases(), c.phases);
    }
}

}  // namespace
}  // namespace velta::test
