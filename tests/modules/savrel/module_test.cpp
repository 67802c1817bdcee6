// Savrel's module frame: its export list, its tables and a clean start-up and shut-down.
#include <string>
#include <vector>

#include "core/linker.h"
#include "core/loader.h"
#include "savrel_fixture.h"

namespace velta::test {
namespace {

// Each test starts the module through the fixture and then checks what the host recorded: the
// linker's exports, the logged calls and the transcript notes. Most checks compare whole lists, so
// a changed order or an extra entry fails just as a missing one does.
TEST_F(SavrelTest, ListsItsFiveExportsInOrderAndEachResolves) {
    StartSavrel();
    const std::vector<std::string> expected = {"f_FinUob_InsDoc_", "f_FinUob_EditDoc_", "f_GetCurUrAnlDataset_",
                                               "f_SaveRubPrwExt_", "f_FinUob_CopyDoc_"};
    EXPECT_EQ(Host().linker().Exports("Savrel"), expected);
    for (const std::string& name : expected) EXPECT_NE(Host().linker().Find("Savrel", name), nullptr) << name;
}

TEST_F(SavrelTest, OpensItsTablesAndUnloadsWithoutAnExitReport) {
    StartSavrel();
    std::vector<std::string> open;
    // The prefix takes in every call whose name begins this way, and the suffix keeps those whose
    // last argument is Savrel, so tables opened for other modules don't add to the count.
    for (const std::string& call : Calls())
        if (call.starts_with("MALTORN.s_OpenBase_") && call.ends_with("\"Savrel\")")) open.push_back(call);
    EXPECT_EQ(open.size(), 6u);
    Host().loader().Unload("Savrel");
    EXPECT_TRUE(Boxes().empty());
    // Keltrin's load is noted after Savrel's, and it stays loaded: a note of its unloading would
    // break this exact list.
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note),
              (std::vector<std::string>{"loaded Savrel", "loaded Keltrin", "unloaded Savrel"}));
    EXPECT_EQ(Host().linker().Exports("Savrel"), std::vector<std::string>{});
}

TEST_F(SavrelTest, LinksItsTwoDictionariesWithTheirFields) {
    StartSavrel();
    std::vector<std::string> linked;
    // The module name in the prefix leaves out dictionaries linked for other modules.
    for (const std::string& call : Calls())
        if (call.starts_with("env.LinkDictionary Savrel")) linked.push_back(call);
    EXPECT_EQ(linked, (std::vector<std::string>{"env.LinkDictionary Savrel _URO_PRFD 2",
                                                "env.LinkDictionary Savrel _RUBRU 2"}));
    // A posting field, a working field and a setting, found by name as the script language does.
    for (const char* name : {"UROB_DCSM", "sRubNstRdAnlL", "sRubCtrlSumSmt"})
        EXPECT_NE(Host().platform().dictionaries().Find(name), nullptr) << name;
}

}  // namespace
}  // namespace velta::test
