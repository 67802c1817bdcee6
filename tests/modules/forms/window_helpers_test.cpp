// The run time's window helpers inside a running form (TestWindows, form "TST\wGrids"): the active
// control, the control update, widgets from reference pairs and the interfaces they offer.
#include "forms_fixture.h"
#include "windows_exports.h"

namespace velta::test {
namespace {

namespace w = decl::test_windows;

class WindowHelpers : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        ASSERT_EQ(Host().loader().Load("TestWindows"), 1);
        Host().transcript().Clear();
    }

    std::string RunGrids() {
        char probe[512] = {};
        EXPECT_EQ(Call<w::f_RunGrids_>(probe, sizeof probe), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        return probe;
    }
};

TEST_F(WindowHelpers, ActiveControlFollowsTheUserAndOnlyKnownControlsUpdate) {
    Script().Type("sum", "12").Press(w::kActive).Select("rows", 1).Press(w::kActive).Press(kEventOk);
    EXPECT_EQ(RunGrids(),
              "active=0x6000001 framed=0x6000001 set=1 missing=0 "
              "active=0x9000001 framed=0x9000001 set=1 missing=0 after=|0");
    const std::vector<std::string> probe = {"ActiveControl(null)", "ActiveControl(\"TST\\wGrids\")",
                                            "SetCtlValue(0x9000001)", "SetCtlValue(0x6000099)"};
    std::vector<std::string> expected = {"RunForm(\"TST\\wGrids\", TestWindows)"};
    for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), probe.begin(), probe.end());
    expected.insert(expected.end(), {"EndForm(60417)", "ResolveReference(0, 0)", "ResolveReference(0, 0)"});
    EXPECT_EQ(WindowCalls(), expected);
}

// Keys are drawn in the form's order: the form itself 1, "sum" 2, "rows" 3. A grid offers E and not
// F, the form F and not E; once the form closed, its pairs resolve to nothing.
TEST_F(WindowHelpers, WidgetsFromReferencePairsReachTheInterfacesTheirObjectsOffer) {
    Script().Type("sum", "12.50").Press(w::kWidgets).Press(kEventOk);
    EXPECT_EQ(RunGrids(), "text=12.50 form=1 grid=0 after=|0");
    EXPECT_EQ(WindowCalls(),
              (std::vector<std::string>{"RunForm(\"TST\\wGrids\", TestWindows)", "ResolveReference(2, 0)",
                                        "ResolveReference(1, 0)", "ResolveReference(3, 0)", "Op41(0x9000001, 1)",
                                        "Op4(\"TST\\wGrids\", 1256)", "EndForm(60417)", "ResolveReference(2, 0)",
                                        "ResolveReference(1, 0)"}));
}

}  // namespace
}  // namespace velta::test
