// The run time's window helpers inside a running form (TestWindows, form "TST\wGrids"): the active
// control, the control update, widgets from reference pairs and the interfaces they offer, messages
// and commands to controls, columns, the last key; and the value and text helpers beside them.
#include "forms_fixture.h"
#include "veltahost/scenario.h"
#include "windows_exports.h"

namespace velta::test {
namespace {

namespace test_windows = decl::test_windows;

class WindowHelpers : public FormsTest {
protected:
    void SetUp() override { StartWith(TestConfig()); }
    void StartWith(host::HostConfig config) {
        FormsTest::Start(std::move(config));
        ASSERT_EQ(Host().loader().Load("TestWindows"), 1);
        Host().transcript().Clear();
    }

    std::string RunGrids() {
        char probe[512] = {};
        EXPECT_EQ(Call<test_windows::f_RunGrids_>(probe, sizeof probe), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        return probe;
    }
    // The message part of each run-time report, before its origin line.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& box : Boxes()) messages.push_back(box.text.substr(0, box.text.find("\n\nOwner: ")));
        return messages;
    }
};

TEST_F(WindowHelpers, ActiveControlFollowsTheUserAndOnlyKnownControlsUpdate) {
    Script()
        .Type("sum", "12")
        .Press(test_windows::kActive)
        .Select("rows", 1)
        .Press(test_windows::kActive)
        .Press(kEventOk);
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

// Keys are drawn in the form's order: the form itself 1, "sum" 2, "rows" 3 and its two columns. A
// grid offers E and not F, the form F and not E; once the form closed, its pairs resolve to nothing.
TEST_F(WindowHelpers, WidgetsFromReferencePairsReachTheInterfacesTheirObjectsOffer) {
    Script().Type("sum", "12.50").Press(test_windows::kWidgets).Press(kEventOk);
    EXPECT_EQ(RunGrids(), "text=12.50 form=1 grid=0 after=|0");
    EXPECT_EQ(WindowCalls(),
              (std::vector<std::string>{"RunForm(\"TST\\wGrids\", TestWindows)", "ResolveReference(2, 0)",
                                        "ResolveReference(1, 0)", "ResolveReference(3, 0)", "Op41(0x9000001, 1)",
                                        "SetScreenForm(\"TST\\wGrids\", 1256)", "EndForm(60417)",
                                        "ResolveReference(2, 0)", "ResolveReference(1, 0)"}));
}

// A grid offers A and B, a column D; the form offers neither A nor B, the grid no D.
TEST_F(WindowHelpers, TotalsAndColumnCaptionsReachTheGridAndItsColumns) {
    Script().Press(test_windows::kTotals).Press(kEventOk);
    EXPECT_EQ(RunGrids(), "a=1 b=1 forma=0 formb=0 caption=январь|100.00 rowsd=0 after=|0");
    EXPECT_EQ(WindowCalls(),
              (std::vector<std::string>{"RunForm(\"TST\\wGrids\", TestWindows)", "RedrawTotalRow(0x9000001, 1)",
                                        "Op4(0x9000001, 1)", "ColumnCaption(0x9000001, 1, \"январь|100.00\")",
                                        "EndForm(60417)", "ResolveReference(0, 0)", "ResolveReference(0, 0)"}));
}

TEST_F(WindowHelpers, MessagesAndCommandsReachOnlyControlsOfARunningForm) {
    Script().Press(test_windows::kControls).Expect("rows", "shown").Press(kEventOk);
    EXPECT_EQ(RunGrids(), "echo=5 error=1 lost=0 sent=1 away=0 after=|0");
    EXPECT_EQ(WindowCalls(),
              (std::vector<std::string>{
                  "RunForm(\"TST\\wGrids\", TestWindows)", "ShowCtlError(0x6000001, \"Сумма больше лимита\")",
                  "ShowCtlError(0x6000099, \"Нет\")", "SendToControl(0x9000001, 7209, 5)",
                  "SendToControl(0x9000001, 7209, 6)", "ShowControl(0x9000001, 2)", "ShowControl(0x9000001, 1)",
                  "RedrawControl(0x6000001)", "EndForm(60417)", "ResolveReference(0, 0)", "ResolveReference(0, 0)"}));
}

// A scenario's "ui key esc" sets the last key; reading takes it.
TEST_F(WindowHelpers, LastKeyIsTheEscAUiScriptPressedAndIsReadOnce) {
    host::ScenarioRunner scenario(Host());
    ASSERT_TRUE(scenario.RunStep("ui key esc"));
    EXPECT_FALSE(scenario.RunStep("ui key x"));
    Script().Press(test_windows::kKey).Press(test_windows::kKey).Press(kEventOk);
    EXPECT_EQ(RunGrids(), "key=27 then=0 key=0 then=0 after=|0");
    EXPECT_EQ(Notes().front(), "step failed: not a key: x");
}

struct ColumnCase {
    const char* name;
    int frame;  // 0 the current form, 1 a frame that runs no form
    uint32_t control;
    uint32_t column;
    int field;  // 1 WinSum, 2 WinNote
    const char* probe;
};

class ColumnFields : public WindowHelpers, public ::testing::WithParamInterface<ColumnCase> {};

// The grid's columns show WinSum and WinNote as the form opens.
TEST_P(ColumnFields, AColumnTakesTheFieldWhereTheWindowSystemFindsTheGrid) {
    const ColumnCase& c = GetParam();
    Call<test_windows::f_SetColumnAtOpening_>(c.frame, c.control, c.column, c.field);
    Script().Press(kEventOk);
    EXPECT_EQ(RunGrids(), std::string(c.probe) + " after=|0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnFields,
    ::testing::Values(ColumnCase{"CurrentForm", 0, kFirstGridControl, 2, 1, "set=1 columns=WinSum,WinSum"},
                      ColumnCase{"PastTheLastColumn", 0, kFirstGridControl, 3, 1, "set=0 columns=WinSum,WinNote"},
                      ColumnCase{"FoundInAnotherForm", 1, kFirstGridControl, 1, 2, "set=1 columns=WinNote,WinNote"}),
    [](const auto& test) { return std::string(test.param.name); });

struct HelperCase {
    const char* name;
    int helper;  // 0: XSetColumnFD on a control that no running form has, in a running form
    const char* result;
    std::vector<std::string> messages;
};

class Helpers : public WindowHelpers, public ::testing::WithParamInterface<HelperCase> {
protected:
    // The helper's answer and the text it left.
    std::string Helper(int helper) {
        char out[64] = {};
        const int answer = Call<test_windows::f_Helper_>(helper, out, sizeof out);
        return std::to_string(answer) + " " + out;
    }
    std::string ColumnOfNoForm() {
        Call<test_windows::f_SetColumnAtOpening_>(0, kFirstGridControl + 0x76, 1, 1);
        Script().Press(kEventOk);
        return RunGrids();
    }
};

TEST_P(Helpers, AnswerAndReportAsTheRunTimesHelpersDo) {
    const HelperCase& c = GetParam();
    EXPECT_EQ(c.helper != 0 ? Helper(c.helper) : ColumnOfNoForm(), c.result);
    EXPECT_EQ(Messages(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Helpers,
    ::testing::Values(
        HelperCase{"StrFormSprNullBuffer",
                   test_windows::kStrFormSprNull,
                   "0 ",
                   {"StrFormSpr\npBuf == NULL\nВызвана в модуле TestWindows (TST)"}},
        HelperCase{"FldCopySumIntoText", test_windows::kFldCopySumToText, "1 860.25", {}},
        HelperCase{"StkAddFld", test_windows::kStkAddFld, "0 1139.75 depth 1", {}},
        HelperCase{"StkSubFld", test_windows::kStkSubFld, "0 860.25 depth 1", {}},
        HelperCase{"SetColumnFDOnAControlNoFormHas", 0, "set=0 columns=WinSum,WinNote after=|0", {}},
        HelperCase{"YearBegin", test_windows::kYearBegin, "1 01.01.2026 0", {}},
        HelperCase{"RTrimNull", test_windows::kRTrimNull, "0 ", {"RTrim\ns == NULL\nВызвана в модуле TestWindows"}},
        HelperCase{"RTrimBlanksOnly", test_windows::kRTrimBlanks, "1 []", {}},
        HelperCase{"StrChrReplaceNullText",
                   test_windows::kStrChrReplaceNull,
                   "1 ",
                   {"StrChrReplace\npStr == NULL\nВызвана в модуле TestWindows (TST)"}},
        HelperCase{"StrChrReplaceZeroCharacter",
                   test_windows::kStrChrReplaceZero,
                   "1 a-b",
                   {"StrChrReplace\npOldChar == NULL\nВызвана в модуле TestWindows (TST)"}},
        HelperCase{"GetMemZero",
                   test_windows::kGetMemZero,
                   "0 ",
                   {"XGetMem( 0 )\nВызов в модуле TestWindows\nFile: estimate.cpp, Line: 12"}}),
    [](const auto& test) { return std::string(test.param.name); });

class UkrainianWindowHelpers : public WindowHelpers {
protected:
    void SetUp() override {
        host::HostConfig config = TestConfig();
        config.language = kLanguageUkrainian;
        StartWith(std::move(config));
    }
};

// The caption goes through the form dictionary of the interface language.
TEST_F(UkrainianWindowHelpers, IndicatorCaptionIsInTheInterfaceLanguage) {
    char out[8];
    EXPECT_EQ(Call<test_windows::f_Helper_>(test_windows::kIndicatorDfm, out, sizeof out), 1);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"indicator opened: Повідомлення (12)", "indicator closed"}));
}

}  // namespace
}  // namespace velta::test
