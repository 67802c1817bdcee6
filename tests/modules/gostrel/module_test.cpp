// Gostrel's frame: its tables for its life, its commands, and the words `_DornMain` takes.
#include <string>
#include <vector>

#include "gostrel_fixture.h"

namespace velta::test {
namespace {

// Names come back in the order the service lists them and the test compares whole vectors, so
// kTables has to match in order as well as in content.
std::vector<std::string> OpenTables(host::Host& host, host::BaseServiceObject& service) {
    std::vector<std::string> open;
    for (TableDescr* table : service.OpenTablesOf(host.config().moduleDir / "Gostrel.so")) open.push_back(table->name);
    return open;
}

const std::vector<std::string> kTables = {"RubD2",   "RubRec",    "RubKEKV", "RubFin", "RfoGrp",
                                          "RfoGrpI", "RfoGrpISh", "RubFKEK", "FinAnl"};

TEST_F(GostrelTest, KeepsItsTablesOpenClosesThemOnCommandAndUnloadsWithoutAnExitReport) {
    ASSERT_EQ(Host().loader().Load("Gostrel"), 1);
    EXPECT_EQ(OpenTables(Host(), Service()), kTables);
    ASSERT_TRUE(Host().kernel().SendCommand("Gostrel", 1, 0));
    EXPECT_EQ(OpenTables(Host(), Service()), std::vector<std::string>{});
    // Command 1 has closed the tables and command 2 opens them again, so the Unload below meets a
    // module whose tables are open. The empty box list after it shows that no message appears even
    // then.
    ASSERT_TRUE(Host().kernel().SendCommand("Gostrel", 2, 0));
    EXPECT_EQ(OpenTables(Host(), Service()), kTables);
    Host().loader().Unload("Gostrel");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Notes(), (std::vector<std::string>{"loaded Gostrel", "unloaded Gostrel"}));
}

TEST_F(GostrelTest, DornMainLinksItsArenaAndReportsAnyOtherWord) {
    ASSERT_EQ(Host().loader().Load("Gostrel"), 1);
    const auto main = Host().loader().FindMain("Gostrel");
    ASSERT_NE(main, nullptr);
    // The words come by value because argv needs writable char pointers, and these stay valid
    // until main has returned. The null at the end of argv is not counted in argc.
    auto run = [&](std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        host::ModuleCall call(Host());
        return main(static_cast<int>(words.size()), argv.data());
    };
    EXPECT_NE(run({"Gostrel", "LinkArena"}), 0);
    EXPECT_NE(Host().kernel().Arena("ArenaMirago"), nullptr);
    run({"Gostrel", "UnlinkArena"});
    EXPECT_EQ(Host().kernel().Arena("ArenaMirago"), nullptr);
    // argc is 1 here, the module's name alone, and the box still says "ArgC <= 0": the name does
    // not count as a parameter.
    run({"Gostrel"});
    run({"Gostrel", "Link"});
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Error | Gostrel\nArgC <= 0", "Error | Gostrel\nНепонятный параметр"}));
}

}  // namespace
}  // namespace velta::test
