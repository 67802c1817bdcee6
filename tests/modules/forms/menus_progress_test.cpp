// Menu item states set on 30100, bookmark pages, the progress indicator and the user break.
#include "forms_fixture.h"

namespace velta::test {
namespace {

namespace test_forms = decl::test_forms;

// The command number of the "post" item, which scripts press. The expected s_Mnu_ItemFlag_ text
// spells 317 out, so both change together.
constexpr int kPost = 317;

// Of the values tried only 1 shows the item; 2 hides it just as 0 does. The check mark holds in
// either state. The expectations stand before the press because kEventOk closes the form.
TEST_F(FormsTest, MenuFlagsHideAndCheckItems) {
    struct Case {
        int visible;
        const char* expected;
    };
    for (Case c : {Case{1, "shown"}, Case{0, "hidden"}, Case{2, "hidden"}}) {
        SCOPED_TRACE(c.visible);
        Call<test_forms::f_ShowPost_>(c.visible);
        Script().Expect("post", c.expected).Expect("post", "checked").Press(kEventOk);
        EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(CountCalls("KAVUNE.s_Mnu_ItemFlag_(0, 317, 16, " + std::to_string(c.visible == 1 ? 0 : 1) + ")"), 1u);
        // Cases 0 and 2 log the same call, so without this the last count would be 2.
        Host().transcript().Clear();
    }
}

// The refused press fails the script but does not stop it, so kEventOk still closes the form; the
// progress of 0 shows that the command never ran.
TEST_F(FormsTest, HiddenMenuCommandCannotBePressed) {
    Call<test_forms::f_ShowPost_>(0);
    Script().Press(kPost).Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventOk);
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Call<test_forms::f_Progressed_>(), 0);
}

// The page is read after the form has closed. Without a page step the form stays on its first
// page.
TEST_F(FormsTest, ActivePageFollowsTheScript) {
    Script().Press(kEventOk);
    Call<test_forms::f_RunOrder_>(1);
    EXPECT_EQ(Call<test_forms::f_ActivePage_>(), kFirstPage);
    Script().Page("lines").Press(kEventOk);
    Call<test_forms::f_RunOrder_>(1);
    EXPECT_EQ(Call<test_forms::f_ActivePage_>(), kFirstPage + 1);
}

TEST_F(FormsTest, ProgressRunsToTheEndOrStopsAtAUserBreak) {
    Script().Press(kPost).Press(kEventOk);
    Call<test_forms::f_RunOrder_>(1);
    EXPECT_EQ(Call<test_forms::f_Progressed_>(), 5);
    EXPECT_EQ(CountCalls("KAVUNE.s_RedrawIndic_(5, null)"), 1u);
    EXPECT_EQ(CountCalls("KAVUNE.s_TermIndic_()"), 1u);

    // The break is queued ahead of the command so that it is pending when the work starts. The
    // transcript is not cleared between the runs, hence two s_TermIndic_ calls: a broken run
    // closes its indicator too.
    Script().Break().Press(kPost).Press(kEventOk);
    Call<test_forms::f_RunOrder_>(1);
    EXPECT_EQ(Call<test_forms::f_Progressed_>(), 0);
    EXPECT_EQ(CountCalls("KAVUNE.s_TermIndic_()"), 2u);
}

// SetUp has already started a host without debug mode, so it is torn down and another started with
// the changed configuration. The boxes are read after the unload to include reports made by it.
TEST_F(FormsTest, DebugModeCountsTheIndicatorAsAPair) {
    TearDown();
    host::HostConfig config = TestConfig();
    config.debug = true;
    Start(config);
    Script().Press(kPost).Press(kEventOk);
    Call<test_forms::f_RunOrder_>(1);
    Host().loader().Unload("TestForms");
    for (const auto& box : Boxes()) EXPECT_EQ(box.text.find("s_InitIndic_"), std::string::npos) << box.text;
}

}  // namespace
}  // namespace velta::test
