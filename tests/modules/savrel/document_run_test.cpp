// Opening legal commitments by name: new, edit and copy under the document service, the results the
// callers get, the refusal of a second editor, and what every run leaves as it found it.
#include <functional>
#include <string>
#include <vector>

#include "caspin/pre_posting_scripts.h"
#include "core/linker.h"
#include "legal_commitments/exports.h"
#include "maltorn/boxes.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn_tables.h"

namespace velta::test {
namespace {

namespace savrel = decl::savrel;

// Bit 2 (value 4) of the mask that Actions returns; a set bit takes a right away. With it an edit
// still opens the form but answers 0, while a new commitment answers 1.
constexpr uint32_t kNoChangeRight = 1u << 2;

// The tables' lambdas reach the fixture through a DocumentRunTest&. Code in a class derived from
// it, as each TEST_F body is, may use only public members through such a reference, so the helpers
// are public and the using lines republish inherited ones.
class DocumentRunTest : public SavrelTest {
public:
    using BraskoTest::Database;
    using BraskoTest::SeedObligation;

    // Static because Actions is installed as a plain function and has no object to work on.
    // Arrange points this at the running test.
    static DocumentRunTest* current_;
    static uint32_t refusedActions_;
    // What the fake of the rights check does besides answering, while the form opens.
    static std::function<void()> atOpening_;

    // Runs the hook before it reads the mask, so a hook could still change the answer to the call
    // it interrupts. The account argument plays no part.
    static uint32_t Actions(int16_t) {
        if (atOpening_) atOpening_();
        return refusedActions_;
    }

    // The statics outlive the fixture object, and a hook holds references to locals of its test,
    // so both are reset before the base class shuts down. Table tests call this after each case
    // and the framework calls it once more at the end, so it has to bear a second call.
    void TearDown() override {
        atOpening_ = nullptr;
        refusedActions_ = 0;
        SavrelTest::TearDown();
    }
    // Gives a test or a table case a fresh start. The default suits calls to the savrel::
    // procedures; tests that call the sr:: routines or look into State() pass false. The refusal
    // mask is not reset here but in TearDown.
    void Arrange(bool product = true) {
        current_ = this;
        if (product)
            StartSavrel();
        else
            StartRoutines();
        Host().linker().HostModule("LANTEM").Replace<decl::lantem::s_GetAccOuAct_>(&Actions);
        SeedCommitment();
        // A basis document whose sum the commitment's two lines (5000.00 and 800.00) make up.
        Database().Execute(
            "UPDATE RubRec SET RubRec_DcCd = 'Д-1', RubRec_DcSm = 5800 WHERE RubRec_Rcd = 100;"
            "UPDATE RubD2 SET RubD_Nmr = 1");
    }

    int Insert() { return Call<savrel::f_FinUob_InsDoc_>(nullptr, nullptr, nullptr, nullptr); }
    int Edit(int32_t record) { return Call<savrel::f_FinUob_EditDoc_>(record, nullptr, nullptr, nullptr, nullptr); }
    // The last argument chooses the register day: 0 keeps the copy on the original's day, 1 puts
    // it on a new day dated today.
    int Copy(int32_t record) {
        return Call<savrel::f_FinUob_CopyDoc_>(record, nullptr, nullptr, nullptr, nullptr, uint8_t{0});
    }

    bool FormOpened() { return Noted("form FIN\\wRubForm opened"); }
    // Compares whole notes, so a text given here has to match the note to the letter; a part of it
    // does not count.
    bool Noted(const std::string& text) {
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note == text) return true;
        return false;
    }
    // Returns the phases in the order they ran, each with its answer. The prefix "document: " is
    // 10 characters long, so "document: locate -> 1" becomes "locate -> 1".
    std::vector<std::string> Phases() {
        std::vector<std::string> phases;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("document: ")) phases.push_back(note.substr(10));
        return phases;
    }
    // One string per commitment, columns joined by bars: record, day, organisation, basis number,
    // subject, sum. An empty subject shows as two bars in a row, as in "100|70|5|Д-1||5800.00".
    // Sorting by record puts a newly saved commitment after number 100.
    std::vector<std::string> Commitments() {
        return Rows(
            "SELECT RubRec_Rcd, RubRec_DRcd, RubRec_RcdOU, RubRec_DcCd, RubRec_Predm, RubRec_DcSm FROM RubRec "
            "ORDER BY RubRec_Rcd",
            6);
    }
    // Sorted by the line's own record, which is not among the columns, so two lines of one KEKV
    // still come in a fixed order.
    std::vector<std::string> Lines() {
        return Rows("SELECT RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKSm FROM RubKEKV ORDER BY RubKEK_Rcd", 3);
    }
    bool Locked(int32_t record) {
        return Call<decl::maltorn::s_TestLockRecordAbsPrm_>(&ob::g_rubRecTable, record, "test", 1) != 0;
    }
};

DocumentRunTest* DocumentRunTest::current_ = nullptr;
uint32_t DocumentRunTest::refusedActions_ = 0;
std::function<void()> DocumentRunTest::atOpening_;

// The answer and the form are separate matters: a commitment that has a financial obligation, is
// closed or is beyond the user's rights is still shown, yet answers 0. The form stays away only
// for an unknown record.
TEST_F(DocumentRunTest, EachProcedureAnswersWhetherTheCommitmentWasEditable) {
    struct Case {
        const char* name;
        std::function<int(DocumentRunTest&)> call;
        std::function<void(DocumentRunTest&)> setup;
        int result;
        bool form;
    };
    auto none = [](DocumentRunTest&) {};
    auto withObligation = [](DocumentRunTest& t) { t.SeedObligation(7, Day(2, 3, 2026), 4, {}); };
    auto noRight = [](DocumentRunTest&) { refusedActions_ = kNoChangeRight; };
    auto closed = [](DocumentRunTest& t) { t.Database().Execute("UPDATE RubRec SET RubRec_FlgCls = 1"); };
    const Case cases[] = {
        {"a new one closed unsaved", [](DocumentRunTest& t) { return t.Insert(); }, none, 1, true},
        {"an unknown one edited", [](DocumentRunTest& t) { return t.Edit(999); }, none, 0, false},
        {"an unknown one copied", [](DocumentRunTest& t) { return t.Copy(999); }, none, 0, false},
        {"one edited and closed", [](DocumentRunTest& t) { return t.Edit(100); }, none, 1, true},
        {"one with a financial obligation", [](DocumentRunTest& t) { return t.Edit(100); }, withObligation, 0, true},
        {"a closed one", [](DocumentRunTest& t) { return t.Edit(100); }, closed, 0, true},
        {"one beyond the user's rights", [](DocumentRunTest& t) { return t.Edit(100); }, noRight, 0, true},
        {"a new one beyond the user's rights", [](DocumentRunTest& t) { return t.Insert(); }, noRight, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        c.setup(*this);
        // Taken after the setup, so that only what the run itself changes can make a difference.
        const std::vector<std::string> before = Commitments();
        // The call returns only once the form has closed, so the key has to be waiting beforehand.
        // Where no form is expected, none is queued.
        if (c.form) Script().Press(kEventEsc);
        EXPECT_EQ(c.call(*this), c.result);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(FormOpened(), c.form);
        EXPECT_EQ(Commitments(), before);
        EXPECT_TRUE(Boxes().empty());
        // Ends the case by hand so that the next Arrange starts anew; otherwise the notes of a
        // case that opened the form would still be there when a later one expects none.
        TearDown();
    }
}

// The second call comes from inside the first, out of the rights check made while the form opens.
// A refused new commitment answers 1 like an accepted one, so the result alone does not show the
// refusal; the box and the count of opened forms do.
TEST_F(DocumentRunTest, ASecondEditorIsRefusedWhileOneIsOpen) {
    struct Case {
        const char* name;
        std::function<int(DocumentRunTest&)> inner;
        int result;
    };
    const Case cases[] = {
        {"new", [](DocumentRunTest& t) { return t.Insert(); }, 1},
        {"edit", [](DocumentRunTest& t) { return t.Edit(100); }, 0},
        {"copy", [](DocumentRunTest& t) { return t.Copy(100); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        // None of the expected answers is -1, so a hook that never ran fails the comparison.
        int inner = -1;
        atOpening_ = [&] {
            atOpening_ = nullptr;
            inner = c.inner(*current_);
        };
        Script().Press(kEventEsc);
        EXPECT_EQ(Edit(100), 1);
        EXPECT_EQ(inner, c.result);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                                  "Внимание! | Модуль Юридические обязательства\r\n не может быть загружен повторно."});
        // Counts the forms instead of asking FormOpened, which the outer edit alone would make
        // true.
        size_t opened = 0;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            opened += note == "form FIN\\wRubForm opened" ? 1 : 0;
        EXPECT_EQ(opened, 1u);
        TearDown();
    }
}

// The numbers differ at each stage to show where a value came from. The editor byte goes 3, 9
// during the run, then 3 again. The choice starts at 7, becomes 5 during the run and ends at 2,
// the saved setting, so it is the setting that comes back and not the earlier value in memory.
TEST_F(DocumentRunTest, EveryRunLeavesTheEditorByteTheAnalyticsChoiceAndTheLockAsBefore) {
    struct Case {
        const char* name;
        std::function<int(DocumentRunTest&)> call;
        bool form;
    };
    const Case cases[] = {
        {"new", [](DocumentRunTest& t) { return t.Insert(); }, true},
        {"edit", [](DocumentRunTest& t) { return t.Edit(100); }, true},
        {"copy", [](DocumentRunTest& t) { return t.Copy(100); }, true},
        {"unknown", [](DocumentRunTest& t) { return t.Edit(999); }, false},
    };
    // A std::string makes the comparison with c.name in the hook one of text; two char pointers
    // would be compared by address.
    const std::string edit = "edit";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        SaveSettings({{"sRubNstRdAnlT", 0x11, 2}});
        auto* choice = static_cast<uint8_t*>(
            static_cast<MeroFD*>(Host().platform().dictionaries().Find("sRubNstRdAnlL"))->storage);
        *choice = 7;
        Host().systemInfo().editorByte = 3;
        // Stays 0 if the hook does not run, which is what the unknown record expects: that run
        // ends before the rights check.
        uint8_t byteInRun = 0;
        atOpening_ = [&] {
            byteInRun = Host().systemInfo().editorByte;
            *choice = 5;  // the analytics-type dialog's choice for this document
            // The edited commitment's record is locked when the form closes.
            if (c.name == edit) Call<decl::maltorn::s_LockRecordAbsPrm_>(&ob::g_rubRecTable, int32_t{100}, "test", 1);
        };
        if (c.form) Script().Press(kEventEsc);
        c.call(*this);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(byteInRun, c.form ? 9 : 0);
        EXPECT_EQ(Host().systemInfo().editorByte, 3);
        // Holds for the unknown record too, so the setting is put back even by a run that opens no
        // form.
        EXPECT_EQ(*choice, 2);
        // In the edit case the hook took this lock itself, so here the run must have released it.
        EXPECT_FALSE(Locked(100));
        TearDown();
    }
}

// Checks the balance from both sides: no state may remain held, and no release may be tried when
// there is none, which would leave the note about document code 35.
TEST_F(DocumentRunTest, NoRunLeavesAScriptStateWithCaspin) {
    struct Case {
        const char* name;
        std::function<int(DocumentRunTest&)> call;
        std::function<void(host::UiScript&)> ui;
    };
    auto leave = [](host::UiScript& ui) { ui.Press(kEventEsc); };
    auto save = [](host::UiScript& ui) { ui.Type("basis-number", "К-1").Press(kEventOk); };
    const Case cases[] = {
        {"new, left", [](DocumentRunTest& t) { return t.Insert(); }, leave},
        {"edited, left", [](DocumentRunTest& t) { return t.Edit(100); }, leave},
        {"edited, saved", [](DocumentRunTest& t) { return t.Edit(100); }, save},
        {"copied, saved", [](DocumentRunTest& t) { return t.Copy(100); }, save},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        c.ui(Script());
        c.call(*this);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Host().prePostingScripts().HeldStates(), 0);
        EXPECT_FALSE(Noted("CASPIN: no script state of document code 35 to release"));
        TearDown();
    }
}

TEST_F(DocumentRunTest, AnEditLoadsTheStoredCommitmentAndSavesItOnItsOwnDay) {
    // No register day is current: the commitment is stored on its own.
    Arrange();
    Script().Type("subject", "Бумага").Press(kEventOk);
    EXPECT_EQ(Edit(100), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // The full order of an edit that is saved; validation comes before the save, and after-save
    // only once that has answered 1.
    EXPECT_EQ(Phases(), (std::vector<std::string>{"locate -> 1", "prepare -> 1", "load -> 1", "validate -> 1",
                                                  "save -> 1", "after-save -> 1"}));
    EXPECT_EQ(Commitments(), std::vector<std::string>{"100|70|5|Д-1|Бумага|5800.00"});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"100|40|5000.00", "100|41|800.00"}));
    EXPECT_TRUE(Boxes().empty());
}

// A head grouped across a year end has two lines of one KEKV, one of each year: it opens with both
// and its save keeps both.
TEST_F(DocumentRunTest, TwoLinesOfOneKekvAreOpenedAndSavedAsTwoLines) {
    Arrange();
    Database().Execute("UPDATE RubKEKV SET RubKEK_KEKRcd = 40, RubKEK_Year = 2025 WHERE RubKEK_Rcd = 901");
    Script().Type("subject", "Бумага").Press(kEventOk);
    EXPECT_EQ(Edit(100), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Commitments(), std::vector<std::string>{"100|70|5|Д-1|Бумага|5800.00"});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"100|40|5000.00", "100|40|800.00"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentRunTest, ACopyIsSavedAsANewCommitmentOnItsOrganisationsDay) {
    Arrange();
    // Another organisation's day of the same number and date, found first by number and date alone.
    Database().Execute(
        "DELETE FROM RubD2;"
        "INSERT INTO RubD2 (RubD_Rcd, RubD_Date, RubD_Year, RubD_OuRcd, RubD_Nmr) VALUES "
        "(69, '2026-03-01', 2026, 6, 1), (70, '2026-03-01', 2026, 5, 1)");
    Script().Type("basis-number", "К-1").Press(kEventOk);
    EXPECT_EQ(Copy(100), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // The copy phase answers 0 and the run still goes on to the save, so a 0 there does not mean
    // failure.
    EXPECT_EQ(Phases(), (std::vector<std::string>{"locate -> 1", "copy -> 0", "prepare -> 1", "load -> 1",
                                                  "validate -> 1", "save -> 1", "after-save -> 1"}));
    const std::vector<std::string> rows = Commitments();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "100|70|5|Д-1||5800.00");
    // The new record number is given out during the run, so it is cut from the row and used to
    // build the expected texts.
    const std::string copy = rows[1].substr(0, rows[1].find('|'));
    EXPECT_EQ(rows[1], copy + "|70|5|К-1||5800.00");
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"100|40|5000.00", "100|41|800.00", copy + "|40|5000.00", copy + "|41|800.00"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentRunTest, ACopyShownInTheCallersListWithoutAnIdKeepsItsRecordAndIsSavedAsNew) {
    Arrange();
    // GetKey looks up the record whose number stands in the buffer, so the number is set first.
    // This makes 100 the current record of the list handed over below.
    ob::g_rubRec.rcd = 100;
    Service().SelectIndex(&ob::g_rubRecTable, 2);
    ASSERT_EQ(Service().GetKey(&ob::g_rubRecTable), 1);
    decl::kavune::DsrxList list;
    list.dataSet = &ob::g_rubRecTable;
    // The run writes through key.storage into this variable. It starts at 0, meaning no id, and
    // ends at 100: the original's record, not that of the new copy.
    int32_t callerId = 0;
    MeroFD key;
    key.storage = &callerId;
    Script().Type("basis-number", "К-1").Press(kEventOk);
    EXPECT_EQ(Call<savrel::f_FinUob_CopyDoc_>(100, nullptr, &list, &key, nullptr, uint8_t{0}), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Phases(), (std::vector<std::string>{"follow -> 1", "locate -> 1", "copy -> 0", "prepare -> 1",
                                                  "load -> 1", "validate -> 1", "save -> 1", "after-save -> 1"}));
    EXPECT_EQ(callerId, 100);
    const std::vector<std::string> rows = Commitments();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "100|70|5|Д-1||5800.00");
    EXPECT_EQ(rows[1].substr(rows[1].find('|')), "|70|5|К-1||5800.00");
}

// Organisation 5 has days numbered 1 and 4, so its next is 5. Number 9 belongs to organisation 6
// and must not lead to 10.
TEST_F(DocumentRunTest, ACopyOnANewDayTakesTheOrganisationsNextRegisterNumberDatedToday) {
    Arrange();
    Database().Execute(
        "INSERT INTO RubD2 (RubD_Rcd, RubD_Date, RubD_Year, RubD_OuRcd, RubD_Nmr) VALUES "
        "(71, '2026-03-02', 2026, 5, 4), (72, '2026-03-02', 2026, 6, 9)");
    Script().Type("basis-number", "К-1").Press(kEventOk);
    EXPECT_EQ(Call<savrel::f_FinUob_CopyDoc_>(100, nullptr, nullptr, nullptr, nullptr, uint8_t{1}), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    const std::string today = Rows("SELECT date('now')", 1)[0];
    EXPECT_EQ(Rows("SELECT RubD_OuRcd, RubD_Nmr, RubD_Date, RubD_Year FROM RubD2 JOIN RubRec ON RubRec_DRcd = RubD_Rcd "
                   "WHERE RubRec_DcCd = 'К-1'",
                   4),
              std::vector<std::string>{"5|5|" + today + "|" + today.substr(0, 4)});
    // The seeded day, the two inserted above and the one made for the copy.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM RubD2", 1), std::vector<std::string>{"4"});
}

TEST_F(DocumentRunTest, ANewCommitmentIsWrittenOnTheCurrentDay) {
    Arrange(false);
    Database().Execute("UPDATE SOu SET Ou_Nm = 'Школа №5' WHERE Ou_Rcd = 5");
    // Makes day 70 the current one. The new commitment takes its day and organisation from there,
    // and the audit line its date 01.03.2026.
    State().rubD->rcd = 70;
    Service().SelectIndex(State().rubDTable, 2);
    ASSERT_EQ(Service().GetKey(State().rubDTable), 1);
    Script().Type("basis-number", "Н-1").Type("subject", "Бумага").Press(kEventOk);
    EXPECT_EQ(Call<sr::f_InsDoc_>(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // There is no locate phase, since a new commitment has no stored record to find.
    EXPECT_EQ(Phases(),
              (std::vector<std::string>{"prepare -> 1", "load -> 1", "validate -> 1", "save -> 1", "after-save -> 1"}));
    const std::vector<std::string> rows = Commitments();
    ASSERT_EQ(rows.size(), 2u);
    // The sum is 0.00 because the script enters no lines.
    EXPECT_EQ(rows[1].substr(rows[1].find('|')), "|70|5|Н-1|Бумага|0.00");
    EXPECT_EQ(Audit(), std::vector<std::string>{"31 401 " + rows[1].substr(0, rows[1].find('|')) +
                                                " Юридическое обязательство по счету: Школа №5 Дата: 01.03.2026"});
}

TEST_F(DocumentRunTest, TheRunLeavesNoWorkingLinesAndClosesItsAnalytics) {
    Arrange(false);
    int linesInRun = 0;
    bool analyticsInRun = false;
    atOpening_ = [&] {
        // Top stands before the first line and Next steps onto it, so the loop counts each line
        // once. For the same reason a Next that answers 0 right after Top, as checked below, means
        // the table is empty.
        for (Service().Top(State().lines); Service().Next(State().lines) != 0;) ++linesInRun;
        analyticsInRun = Service().IsOpen(State().analytics) != 0;
    };
    Script().Press(kEventEsc);
    EXPECT_EQ(Call<sr::f_EditDoc_>(100, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(linesInRun, 2);
    EXPECT_TRUE(analyticsInRun);
    Service().Top(State().lines);
    EXPECT_EQ(Service().Next(State().lines), 0);
    EXPECT_EQ(Service().IsOpen(State().analytics), 0);
}

// Calls the callback directly, with no form open, so the test itself has to set up the current
// record and the run's fields that the phases read.
TEST_F(DocumentRunTest, TheCallbackAnswersItsPhasesAndFollowsTheCallersRecord) {
    Arrange(false);
    State().rubRec->rcd = 100;
    Service().SelectIndex(State().rubRecTable, 2);
    ASSERT_EQ(Service().GetKey(State().rubRecTable), 1);
    for (int phase : {7, 8, 9, 10, 12, 16, 19}) EXPECT_EQ(Call<sr::f_Callback_>(phase, 0u), 1) << phase;
    EXPECT_EQ(Call<sr::f_Callback_>(17, 0u), 0);
    // A save arriving while one runs is refused.
    Call<sr::f_Editor_>()->saving = 1;
    EXPECT_EQ(Call<sr::f_Callback_>(2, 0u), 0);
    Call<sr::f_Editor_>()->saving = 0;

    struct Case {
        const char* name;
        int32_t callerId;
        uint8_t copy;
        // Phase 18 takes up the current record, 100. An edit with a zero id leaves the caller's
        // field at 0, a copy fills in 100, and the vanished id 555 is replaced by 100.
        int32_t field;  // the caller's field afterwards
        uint8_t isNew;
    };
    const Case cases[] = {
        {"a zero id, editing", 0, 0, 0, 0},
        {"a zero id, copying", 0, 1, 100, 1},
        {"an id that is gone", 555, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t callerField = c.callerId;
        MeroFD key;
        key.storage = &callerField;
        velta::savrel::DocumentRun* run = Call<sr::f_Run_>();
        run->request.key = &key;
        run->isCopy = c.copy;
        // The cases share one start, so the fields are set back each time; otherwise the copy's
        // docId of 100 and its isNew of 1 would carry over into the third case.
        run->docId = 0;
        Call<sr::f_Editor_>()->isNew = 0;
        EXPECT_EQ(Call<sr::f_Callback_>(18, 0u), 1);
        EXPECT_EQ(State().rubRec->rcd, 100);
        EXPECT_EQ(callerField, c.field);
        EXPECT_EQ(Call<sr::f_Editor_>()->isNew, c.isNew);
        EXPECT_EQ(run->docId, c.copy != 0 ? 100 : 0);
        // The key lives only for this pass of the loop, so the run must not keep a pointer to it.
        run->request.key = nullptr;
    }
}

// The changed mark is expected after a No as well, although the commitment then stays and the
// phase answers 0.
TEST_F(DocumentRunTest, TheDeletePhaseDeletesOnlyWhatTheUserConfirmsAndMarksTheDocumentChanged) {
    struct Case {
        int answer;
        int result;
        std::vector<std::string> left;
    };
    const Case cases[] = {{kEventOk, 1, {}}, {kEventNo, 0, {"100|70|5|Д-1||5800.00"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Arrange(false);
        State().rubRec->rcd = 100;
        Service().SelectIndex(State().rubRecTable, 2);
        ASSERT_EQ(Service().GetKey(State().rubRecTable), 1);
        Call<sr::f_Editor_>()->changed = 0;
        // The confirmation is asked inside the callback, so its answer has to be queued before the
        // call.
        Host().boxes().PushAnswer(c.answer);
        EXPECT_EQ(Call<sr::f_Callback_>(3, 0u), c.result);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Commitments(), c.left);
        EXPECT_EQ(Call<sr::f_Editor_>()->changed, velta::savrel::kChangedDocument);
        TearDown();
    }
}

}  // namespace
}  // namespace velta::test
