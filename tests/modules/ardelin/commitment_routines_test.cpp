// The register deletes a commitment through the routines it shares with the editor, on its own
// tables and script card.
#include <functional>
#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "caspin/pre_posting_scripts.h"
#include "core/linker.h"
#include "routines_exports.h"
#include "velta/abi/procs/peldor.h"

namespace velta::test {
namespace {

namespace r = decl::test_ardelin_routines;
namespace c = decl::caspin;

int Posted(int16_t, int32_t, int) { return 2; }

class ArdelinDeleteTest : public ArdelinTest {
protected:
    void Configure(host::HostConfig&) override {}
    int ScriptRuns() {
        int runs = 0;
        for (const std::string& call : Calls()) runs += call.starts_with("CASPIN.f_CaspinDoc_RunPreTrScript_") ? 1 : 0;
        return runs;
    }
};

TEST_F(ArdelinDeleteTest, ACommitmentGoesWithItsLinesOnlyWhenNothingStandsAgainst) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        int result;
        std::vector<std::string> boxes;
        int scriptRuns;
    };
    const Case cases[] = {
        {"posted",
         [this] { Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocStt_>(Posted); },
         0,
         {"Внимание | Нельзя удалять документ, если по нему есть провёденные проводки"},
         0},
        {"with obligations",
         [this] {
             SeedObligation(7, Day(2, 3, 2026), 1, {{20, 40, kMicro}});
         },
         0,
         {"Внимание! | Юридическое обязательство содержит финансовые.\r\nУдаление невозможно!"},
         0},
        {"refusing script",
         [this] {
             Host().prePostingScripts().Write(35, [](c::DocCard& card) {
                 *card.refuse = card.stage == 4 ? 1 : 0;
                 return true;
             });
         },
         0,
         {},
         1},
        {"script agrees", [] {}, 1, {}, 1},
        // Code 35 without a script: the card cannot run, and the commitment still goes.
        {"no script", [this] { Host().prePostingScripts().Remove(35); }, 1, {}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        Start(1, "TestArdelinRoutines");
        SeedCommitment();
        test.setup();
        Host().transcript().Clear();
        EXPECT_EQ(Call<r::f_Delete_>(100, uint8_t{1}), test.result);
        EXPECT_EQ(BoxTexts(), test.boxes);
        EXPECT_EQ(ScriptRuns(), test.scriptRuns);
        using Texts = std::vector<std::string>;
        const bool deleted = test.result == 1;
        EXPECT_EQ(Rows("SELECT RubRec_Rcd FROM RubRec", 1), deleted ? Texts{} : Texts{"100"});
        EXPECT_EQ(Rows("SELECT RubKEK_Rcd FROM RubKEKV ORDER BY 1", 1), (deleted ? Texts{} : Texts{"900", "901"}));
        EXPECT_EQ(Host().prePostingScripts().HeldStates(), 0);
    }
}

}  // namespace
}  // namespace velta::test
