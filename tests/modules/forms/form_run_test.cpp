// Running a form headless: the event order for each kind of callback, typed fields, the end
// code, a missing frame, captions, weak references and a script that runs out.
#include "forms_fixture.h"

namespace velta::test {
namespace {

namespace test_forms = decl::test_forms;

// The start of the form's notes. The doubled backslash is an escape, so the name reads TST\wOrder
// with a single one.
constexpr char kForm[] = "form TST\\wOrder";

// The kind comes from what the callback is built from: a captureless lambda makes it a function,
// while an empty handler and a null frame both count as no callback at all.
TEST(FormCallbackRecord, KindFollowsTheTarget) {
    EXPECT_EQ(CFormCallback(FormHandler{}).kind, kCallbackNone);
    EXPECT_EQ(CFormCallback([](int, intptr_t) { return 0; }).kind, kCallbackFunction);
    EXPECT_EQ(CFormCallback(static_cast<MeroBFrame*>(nullptr)).kind, kCallbackNone);
}

// The parameter goes to f_RunOrder_ and chooses the kind of callback, so one test body checks that
// each kind sees the same events in the same order.
class FormRun : public FormsTest, public ::testing::WithParamInterface<int> {};

TEST_P(FormRun, TypedFieldThenOkEndsTheFormWith60417) {
    Script().Type("amount", "12.50").Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(GetParam()), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // The amount is kept in hundredths, so the typed 12.50 is stored as 1250.
    EXPECT_EQ(Call<test_forms::f_Amount_>(), 1250);
    const std::string form = kForm;
    EXPECT_EQ(Notes(), (std::vector<std::string>{form + " opened", form + ": event 60101", form + ": event 30100",
                                                 form + ": event 60107", form + ": event 60417", form + ": event 60102",
                                                 form + " closed with 60417"}));
    // The static frame was built before the module object existed; the run brings it up to date.
    EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"RunForm(\"TST\\wOrder\", TestForms)", "SetCaption(\"Заказ\")",
                                                       "EndForm(60417)"}));
}

// The values 1 and 3 select the function and the frame, in the order the suite's name gives them.
INSTANTIATE_TEST_SUITE_P(FunctionAndFrame, FormRun, ::testing::Values(1, 3));

// With 0 the form has no callback to end it, so its buttons must do so themselves. Esc ends it
// with kEventCancel, the same code that a missing frame and an exhausted script answer.
TEST_F(FormsTest, FormWithoutHandlerClosesOnItsOwnButtons) {
    Script().Press(kEventEsc);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(0), kEventCancel);
    Script().Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(0), kEventOk);
}

TEST_F(FormsTest, NoFrameAnswers60423WithoutTheWindowSystem) {
    EXPECT_EQ(Call<test_forms::f_RunNoFrame_>(), kEventCancel);
    EXPECT_TRUE(WindowCalls().empty());
}

// The script has no step that closes the form. Instead of waiting for input that cannot come, the
// run ends with kEventCancel and marks the script as failed.
TEST_F(FormsTest, ScriptThatRunsOutEndsTheFormAndFails) {
    Script().Type("amount", "3");
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventCancel);
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
    const auto notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "UI script: ran out in form TST\\wOrder"), notes.end());
}

// A failed step is noted and the script goes on, which is why the form still ends with Ok. Of the
// four steps two fail: typing into the disabled note, and expecting paid to be checked. The
// expectation that note is disabled holds and leaves no note, hence the count of exactly 2.
TEST_F(FormsTest, ScriptMayNotUseADisabledControlAndChecksStates) {
    Script().Type("note", "x").Expect("note", "disabled").Expect("paid", "checked").Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventOk);
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
    const auto notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "UI script: control note cannot be used"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "UI script: control paid is not checked"), notes.end());
    EXPECT_EQ(
        std::count_if(notes.begin(), notes.end(), [](const std::string& n) { return n.starts_with("UI script"); }), 2);
}

// The control shows the formatted value, not the keys typed: 12.5 appears as 12.50. The second run
// expects the typed form and so fails, and it also asks for the text of paid, which is not a field
// control and gets a note of its own.
TEST_F(FormsTest, ScriptChecksTheValueAFieldControlShows) {
    Script().Type("amount", "12.5").ExpectText("amount", "12.50").Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    Script().Type("amount", "12.5").ExpectText("amount", "12.5").ExpectText("paid", "").Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventOk);
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
    const auto notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "UI script: control amount shows \"12.50\", not \"12.5\""),
              notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "UI script: form TST\\wOrder has no field control paid"),
              notes.end());
}

TEST_F(FormsTest, CheckingPaidEnablesTheNoteThroughItsCheckState) {
    Script().Check("paid", true).Expect("note", "enabled").Type("note", "paid in cash");
    Script().Check("paid", false).Expect("note", "disabled").Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // The first two calls open the form and set its caption, so the enabling and disabling that
    // follow the check state stand at positions 2 and 3.
    EXPECT_EQ(WindowCalls()[2], "EnableControl(0x6000003, 1)");
    EXPECT_EQ(WindowCalls()[3], "EnableControl(0x6000003, 0)");
}

TEST_F(FormsTest, GridShowsTheTableItsResourceNames) {
    Script().Press(kEventOk);
    Call<test_forms::f_RunOrder_>(1);
    EXPECT_STREQ(Call<test_forms::f_GridTable_>(), "OrdLine");
}

TEST_F(FormsTest, CaptionIsCutTo259Characters) {
    // Longer than the limit by 41 characters, which are dropped without a message or a refusal.
    const std::string text(300, 'x');
    Call<test_forms::f_SetCaption_>(text.c_str());
    EXPECT_EQ(WindowCalls(), std::vector<std::string>{"SetCaption(\"" + std::string(259, 'x') + "\")"});
}

TEST_F(FormsTest, CaptionIsTranslatedForLanguage2) {
    // The language is set when the host starts, so the one the fixture started is replaced. The
    // caller still passes the Russian text, and the caption comes out in Ukrainian.
    TearDown();
    host::HostConfig config = TestConfig();
    config.language = 2;
    Start(config);
    Call<test_forms::f_SetCaption_>("Внимание!");
    EXPECT_EQ(WindowCalls(), std::vector<std::string>{"SetCaption(\"Увага!\")"});
}

TEST_F(FormsTest, WidgetTurnsNullWhenItsControlIsDestroyed) {
    Script().Type("amount", "12.50").Press(kEventOk);
    // One size is passed for both buffers, so they must stay equally long. The first receives the
    // control's text while the form is open, the second what the same widget yields once the
    // control is gone, which is an empty text.
    char during[64];
    char after[64];
    EXPECT_EQ(Call<test_forms::f_WidgetProbe_>(during, after, sizeof during), 0u);
    EXPECT_STREQ(during, "12.50");
    EXPECT_STREQ(after, "");
}

}  // namespace
}  // namespace velta::test
