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

class ArdelinCommitmentRoutinesTest : public ArdelinTest {
protected:
    void Configure(host::HostConfig&) override {}
    int ScriptRuns() {
        int runs = 0;
        for (const std::string& call : Calls()) runs += call.starts_with("CASPIN.f_CaspinDoc_RunPreTrScript_") ? 1 : 0;
        return runs;
    }
};

TEST_F(ArdelinCommitmentRoutinesTest, ACommitmentGoesWithItsLinesOnlyWhenNothingStandsAgainst) {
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

TEST_F(ArdelinCommitmentRoutinesTest, ARowIsDrawnByItsErrorGroupAndTheRemainderThePaymentControlFollows) {
    Start(1, "TestArdelinRoutines");
    struct Case {
        ardelin::CommitmentRowState row;
        uint8_t control;
        int style;
    };
    const Case cases[] = {
        {{1, 1, 7, 0, 0}, 1, 259}, {{0, 1, 0, 0, 0}, 2, 515}, {{0, 0, 7, 5, 5}, 3, 18},
        {{0, 0, 0, 5, 0}, 1, 1},   {{0, 0, 0, 0, 5}, 1, 514}, {{0, 0, 0, 0, 5}, 3, 514},
        {{0, 0, 0, 5, 0}, 3, 1},   {{0, 0, 0, 5, 0}, 2, 514}, {{0, 0, 0, 0, 5}, 2, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.style) + " control " + std::to_string(test.control));
        EXPECT_EQ(Call<r::f_RowStyle_>(&test.row, test.control), test.style);
    }
}

TEST_F(ArdelinCommitmentRoutinesTest, TheBreakdownTextListsTheLinesAndStopsWithinItsRoom) {
    Start(1, "TestArdelinRoutines");
    Database().Execute(
        "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES (40, ' 2282 ', 'Программы'), (41, '2730', "
        "'Выплаты');"
        "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_KEKSm) VALUES "
        "(900, 100, 40, 3, 1250.50), (901, 100, 41, 4, 80.00)");
    char text[300] = {};
    Call<r::f_KekvText_>(100, text, static_cast<int>(sizeof text));
    EXPECT_STREQ(text, "3/2282=1250.50 4/2730=80.00 ");

    // Forty lines of a KEKV each: 10 characters a piece.
    std::string codes = "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES ";
    std::string many =
        "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_KEKSm) VALUES ";
    for (int i = 0; i < 40; ++i) {
        const std::string kekv = std::to_string(3000 + i);
        codes += (i ? ", (" : "(") + kekv + ", '" + kekv + "', 'x')";
        many += (i ? ", (" : "(") + std::to_string(1000 + i) + ", 200, " + kekv + ", " + std::to_string(i + 1) + ", 1)";
    }
    Database().Execute(codes + ";" + many);
    Call<r::f_KekvText_>(200, text, static_cast<int>(sizeof text));
    const std::string cut = text;
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_TRUE(cut.starts_with("1/3000=1.00 2/3001=1.00 ")) << cut;
    EXPECT_TRUE(cut.ends_with(" 20/3019=1.00 21/3")) << cut;
}

}  // namespace
}  // namespace velta::test
