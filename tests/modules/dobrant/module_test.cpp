// Dobrant's frame: no export list and no StartVelta, its nine tables in order, its dictionaries in
// two groups around the user-field sets, a clean shut-down, and `_DornMain` binding the four host
// modules by descriptor.
#include <string>
#include <vector>

#include "dobrant_fixture.h"
#include "maltorn/kernel.h"

namespace velta::test {
namespace {

// The order matters: the tests compare both the opening and the closing of the tables with this
// list, element by element.
const std::vector<std::string> kTables = {"FinFlow", "FlowPay", "AccPlt",  "AvnFlw", "FinRTr",
                                          "FinRTrW", "PtnRk",   "BnkDocR", "RubRec"};

// Builds the expected transcript lines, one per table. With "s_OpenBase_" and ", 2" the first is
// MALTORN.s_OpenBase_(FinFlow, 0, 2, "Dobrant"); with an empty rest the mode argument drops out,
// as closing takes none.
std::vector<std::string> TableCalls(const char* procedure, const char* rest) {
    std::vector<std::string> calls;
    for (const std::string& table : kTables)
        calls.push_back(std::string("MALTORN.") + procedure + "(" + table + ", 0" + rest + ", \"Dobrant\")");
    return calls;
}

TEST_F(DobrantTest, LoadsWithNoExportsAndNoStartEntryAndOpensItsNineTablesInOrder) {
    Start();
    void* image = Host().loader().Find("Dobrant");
    // The two lookups differ on purpose: _DornMain can be found in the image although the linker's
    // export list for the module is empty.
    EXPECT_EQ(Host().system().GetProcAddress(image, "StartVelta"), nullptr);
    EXPECT_NE(Host().system().GetProcAddress(image, "_DornMain"), nullptr);
    EXPECT_EQ(Host().linker().Exports("Dobrant"), std::vector<std::string>{});
    std::vector<std::string> open;
    // Tables are found by the module file that opened them, so tables opened by others do not
    // enter the comparison.
    for (TableDescr* table : Service().OpenTablesOf(BinaryDir() / "modules" / "Dobrant.so"))
        open.push_back(table->name);
    EXPECT_EQ(open, kTables);
    EXPECT_EQ(CallsOf("MALTORN.s_OpenBase_("), TableCalls("s_OpenBase_", ", 2"));
}

TEST_F(DobrantTest, StartsTheAnalyticsContextAndLinksItsDictionariesAroundTheUserFieldSets) {
    Start();
    // Two dictionaries come before the six user-field sets and five after. FinFlow and PtnRk are
    // passed as tables with a null name, the other four sets by name with a null table.
    const std::vector<std::string> expected = {
        "HADREL.f_SetXAnlControl_(ptr)",
        "HADREL.f_AnlCrd_Create_(ptr, 0, 0)",
        "HADREL.f_AnlCrd_Create_(ptr, 0, 0)",
        "env.LinkDictionary Dobrant _FLOW_P1 2",
        "env.LinkDictionary Dobrant _ACCPLFN 2",
        "BRISEL.s_UF_GenerateFD_(FinFlow, null, 0)",
        "BRISEL.s_UF_GenerateFD_(null, \"BnkDocR\", 0)",
        "BRISEL.s_UF_GenerateFD_(null, \"RubRec\", 0)",
        "BRISEL.s_UF_GenerateFD_(null, \"CashDocR\", 0)",
        "BRISEL.s_UF_GenerateFD_(null, \"AvnR\", 0)",
        "BRISEL.s_UF_GenerateFD_(PtnRk, null, 0)",
        "env.LinkDictionary Dobrant _FLW_REP 2",
        "env.LinkDictionary Dobrant _FLW_RP7 2",
        "env.LinkDictionary Dobrant _FLOW_P7 2",
        "env.LinkDictionary Dobrant _PRF_FUN 2",
        "env.LinkDictionary Dobrant _FLOW_P9 2",
    };
    // The prefixes are gathered in one query, so the order between the three kinds of call is
    // checked too, not just the order within each.
    EXPECT_EQ(CallsOfAny({"HADREL.", "env.LinkDictionary Dobrant", "BRISEL.s_UF_GenerateFD_"}), expected);
}

TEST_F(DobrantTest, UnloadsWithNoExitReportEndingTheAnalyticsContextBeforeClosingItsTables) {
    Start();
    // Starting the module also makes HADREL calls; clearing here leaves only those of the unload.
    Host().transcript().Clear();
    ASSERT_EQ(Host().loader().Unload("Dobrant"), 1);
    // The two destroys answer the two creates made at start, and the control is reset to null
    // after them.
    std::vector<std::string> expected = {
        "HADREL.f_AnlCrd_Destroy_(ptr)",
        "HADREL.f_AnlCrd_Destroy_(ptr)",
        "HADREL.f_SetXAnlControl_(null)",
    };
    // Tables are closed in the order they were opened, not in reverse, and after the analytics
    // calls.
    const std::vector<std::string> closes = TableCalls("s_CloseBase_", "");
    expected.insert(expected.end(), closes.begin(), closes.end());
    EXPECT_EQ(CallsOfAny({"HADREL.", "MALTORN.s_CloseBase_("}), expected);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Service().OpenTablesOf(BinaryDir() / "modules" / "Dobrant.so"), std::vector<TableDescr*>{});
}

// Global because the replacement procedure is a plain function and cannot capture the test's
// state.
std::vector<std::string> g_unloaded;

// Notes the name and then passes the descriptor on to the kernel, so the real unloading still
// happens.
int RecordUnload(decl::maltorn::ModuleDescr* descriptor) {
    g_unloaded.push_back(descriptor ? descriptor->name : "null");
    return host::Kernel::UnloadModuleDescr(descriptor);
}

TEST_F(DobrantTest, MainBindsTheFourHostModulesOnceAndOpensTheRegisterOnlyWhenAllLoad) {
    // The lists describe different spans: asked covers both runs together, unloaded a single run.
    struct Case {
        const char* refused;
        std::vector<std::string> asked;
        std::vector<std::string> unloaded;
        bool opened;
    };
    // Binding stops at the first refusal, and what was bound is released in reverse. With NORGAI
    // refused, three modules are asked for, NORGAF is never reached, and NUBRAL goes before
    // BELTRO.
    const Case cases[] = {
        {"", {"BELTRO", "NUBRAL", "NORGAI", "NORGAF"}, {"NORGAF", "NORGAI", "NUBRAL", "BELTRO"}, true},
        {"NUBRAL", {"BELTRO", "NUBRAL"}, {"BELTRO"}, false},
        {"NORGAI", {"BELTRO", "NUBRAL", "NORGAI"}, {"NUBRAL", "BELTRO"}, false},
        {"BELTRO", {"BELTRO"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        Start();
        if (*c.refused != '\0') Host().kernel().RefuseLoading(c.refused);
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_MM_UnloadModuleDescr_>(&RecordUnload);
        // The list outlives the host of each case, so names from the previous case would otherwise
        // remain.
        g_unloaded.clear();
        Host().transcript().Clear();
        // Twice: the descriptors are asked for once and kept.
        for (int run = 0; run < 2; ++run) EXPECT_EQ(RunMain("Dobrant"), 0);
        std::vector<std::string> asked;
        for (const std::string& name : c.asked) asked.push_back("MALTORN.s_MM_GetModuleDescr_(\"" + name + "\")");
        EXPECT_EQ(CallsOf("MALTORN.s_MM_GetModuleDescr_("), asked);
        std::vector<std::string> unloaded = c.unloaded;
        // Descriptors are requested once but released at the end of each run, so two runs give the
        // case's list twice.
        unloaded.insert(unloaded.end(), c.unloaded.begin(), c.unloaded.end());
        EXPECT_EQ(g_unloaded, unloaded);
        // One initialisation for each of the two runs when all four modules load, none when one is
        // refused.
        EXPECT_EQ(CallsOf("QUENTAR.s_InitModule_(").size(), c.opened ? 2u : 0u);
        EXPECT_TRUE(Boxes().empty());
        // Ends this case's host so that the next Start begins afresh. GoogleTest calls TearDown
        // again after the body, so it has to bear a second call.
        TearDown();
    }
}

}  // namespace
}  // namespace velta::test
