// `_DornMain`: the words that bind the import arena "ArenaSysImpU" to the kernel and release it, with
// the environment link made on the first link and dropped on the last unlink; a missing or unknown
// word is reported and binds nothing.
#include <string>
#include <vector>

#include "quilmar_fixture.h"
#include "velta/abi/procs/tembarok.h"

namespace velta::test {
namespace {

// Each case runs its words in order through one freshly started module, and the other fields hold
// what must be seen after the last word.
struct MainCase {
    const char* name;
    std::vector<const char*> words;  // a null word: the task gave none
    // One answer per word. For the arena words it follows the links still held, as in 1, 2, 1, 0;
    // an unknown word answers 1 too, so only the boxes and the binding tell it from a first link.
    std::vector<int> answers;
    std::vector<std::string> boxes;
    size_t registrations;
    size_t unregistrations;
    std::vector<std::string> links;
    bool arenaBound;
};

TEST_F(QuilmarTest, MainBindsAndReleasesTheArenaByItsWords) {
    const MainCase cases[] = {
        {"no word", {nullptr}, {0}, {"Error | Quilmar\nArgC <= 0"}, 0, 0, {}, false},
        {"another letter case",
         {"linkarena"},
         {1},
         {"Error | Quilmar\nНеопределенный параметр pArgV[ 1 ]=linkarena"},
         0,
         0,
         {},
         false},
        {"another word",
         {"Unlink"},
         {1},
         {"Error | Quilmar\nНеопределенный параметр pArgV[ 1 ]=Unlink"},
         0,
         0,
         {},
         false},
        {"two links", {"LinkArena", "LinkArena"}, {1, 2}, {}, 2, 0, {"env.LinkModule Quilmar 1"}, true},
        {"two links and two unlinks",
         {"LinkArena", "LinkArena", "UnlinkArena", "UnlinkArena"},
         {1, 2, 1, 0},
         {},
         2,
         2,
         {"env.LinkModule Quilmar 1", "env.LinkModule Quilmar 0"},
         false},
        {"an unlink first",
         {"UnlinkArena"},
         {0},
         {"Error | XEnvUnlink\nЛишний вызов\nВызов в модуле Quilmar"},
         0,
         1,
         {},
         false},
    };
    for (const MainCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // Dropping what the start recorded leaves only the calls made by the words to be counted.
        Host().transcript().Clear();
        std::vector<int> answers;
        for (const char* word : c.words) answers.push_back(Main(word));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(CallsOf("MALTORN.s_MM_RegisterArena_(").size(), c.registrations);
        EXPECT_EQ(CallsOf("MALTORN.s_MM_UnRegisterArena_(").size(), c.unregistrations);
        // Compares the call texts in order, so two links must yield a single "env.LinkModule
        // Quilmar 1" although the arena is registered twice.
        EXPECT_EQ(CallsOf("env.LinkModule"), c.links);
        const ModuleExports* arena = Host().kernel().Arena("ArenaSysImpU");
        EXPECT_EQ(arena != nullptr, c.arenaBound);
        if (arena != nullptr) {
            EXPECT_STREQ(arena->list[0].name, "s_ImportDataSet_");
            // A null name ends the export list, so the arena has exactly one entry.
            EXPECT_EQ(arena->list[1].name, nullptr);
        }
        // Unbalanced cases skip the unload: "two links" has 2 against 0, "an unlink first" 0
        // against 1.
        if (c.registrations == c.unregistrations) {
            ASSERT_EQ(Host().loader().Unload("Quilmar"), 1);
        }
        // The next case needs a new start. GoogleTest calls TearDown again after the test body, so
        // it must bear a repeated call.
        TearDown();
    }
}

TEST_F(QuilmarTest, ALinkLeftAtUnloadIsReportedByTheExitChecks) {
    Start();
    ASSERT_EQ(Main("LinkArena"), 1);
    Host().transcript().Clear();
    // The unload still succeeds with a link held; the imbalance shows only in the box, whose 1 is
    // the single unmatched LinkArena.
    ASSERT_EQ(Host().loader().Unload("Quilmar"), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Выход из модуля | Quilmar\nНарушен баланс EnvLink/EnvUnlink: 1"});
}

// The planned sums are not imported yet: their import answers 0.
TEST_F(QuilmarTest, TheArenaEntryAnswersZero) {
    Start();
    ASSERT_EQ(Main("LinkArena"), 1);
    const ModuleExports* arena = Host().kernel().Arena("ArenaSysImpU");
    ASSERT_NE(arena, nullptr);
    host::ModuleCall call(Host());
    // The cast must name the entry's real signature, as the compiler cannot check a call through a
    // reinterpreted pointer.
    EXPECT_EQ(reinterpret_cast<decl::tembarok::ArenaImportEntry*>(arena->list[0].procedure)(46, 1, nullptr, 1), 0);
    Main("UnlinkArena");
}

}  // namespace
}  // namespace velta::test
