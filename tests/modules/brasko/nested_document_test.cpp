// An obligation inserted through Brasko while another module's document is open around it.
#include <filesystem>

#include "brasko_fixture.h"
#include "forms_exports.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace test_forms = decl::test_forms;
namespace quentar = decl::quentar;

constexpr int kInsertObligation = 321;  // the order form's command that runs Brasko's insert

class NestedDocumentTest : public BraskoTest {
protected:
    // Brasko, Keltrin and the test module with the order document, side by side in one module folder.
    void Configure(host::HostConfig& config) override {
        config.moduleDir = config.dataRoot / "modules";
        std::filesystem::create_directories(config.moduleDir);
        for (const char* module : {"Brasko.so", "Keltrin.so"})
            std::filesystem::create_symlink(BinaryDir() / "modules" / module, config.moduleDir / module);
        std::filesystem::create_symlink(BinaryDir() / "test-modules" / "TestForms.so",
                                        config.moduleDir / "TestForms.so");
    }
    void SetUp() override {
        Start();
        SeedCommitment();
        ASSERT_EQ(Host().loader().Load("Keltrin"), 1);  // the line dialog's KEKV combo
        ASSERT_EQ(Host().loader().Load("TestForms"), 1);
    }

    std::string Inner() {
        char out[64] = "";
        Call<test_forms::f_Inner_>(out, sizeof out);
        return out;
    }
    std::vector<std::string> Obligations() {
        return Rows("SELECT RubFin_Rcd, RubFin_RecRcd, RubFin_RegNum FROM RubFin ORDER BY RubFin_Rcd", 3);
    }
    std::vector<std::string> Phases() {
        std::vector<std::string> phases;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("document")) phases.push_back(note);
        return phases;
    }
};

TEST_F(NestedDocumentTest, AnObligationRefusedThenAcceptedInsideTheOrderLeavesTheOrderToBeSaved) {
    Script().Type("amount", "5");
    Script().Press(kInsertObligation);
    // Brasko's editor: no KEKV line yet is refused, then a line of 250.50 is accepted.
    Script().Type("date", "02.03.2026").Type("registration", "ДР-1").Press(kEventOk);
    Script().Press(kEventInsertRequest).Type("line", "2210").Type("sum", "250.50").Press(kEventOk);
    Script().Press(kEventOk);
    Script().Press(kEventOk);  // the order
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Inner(), "1:1");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Внимание! | Не выполнена разноска по КЭКРам!"});
    EXPECT_EQ(Call<test_forms::f_SavedAmount_>(), 500);
    EXPECT_EQ(Obligations(), std::vector<std::string>{"1|100|ДР-1"});
    EXPECT_EQ(Phases(), (std::vector<std::string>{
                            "document: locate -> 1", "document: prepare -> 1", "document: load -> 1",
                            "document 2: prepare -> 1", "document 2: load -> 1", "document 2: validate -> 0",
                            "document 2: validate -> 1", "document 2: save -> 1", "document 2: after-save -> 1",
                            "document: validate -> 1", "document: save -> 1", "document: after-save -> 1"}));
}

TEST_F(NestedDocumentTest, AnObligationCancelledInsideTheOrderLeavesTheOrderAsItWas) {
    // The order is unchanged: the inner editor's typing does not make it ask on Esc.
    Script().Press(kInsertObligation);
    Script().Type("registration", "ДР-1").Answer(kEventNo).Press(kEventEsc);
    Script().Press(kEventEsc);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 0);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Inner(), "0:0");
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"Внимание | Сохранить изменения?"});
    EXPECT_TRUE(Obligations().empty());
    // And it saves afterwards with what was typed in it.
    Script().Type("amount", "7").Press(kInsertObligation).Press(kEventEsc).Press(kEventOk);
    EXPECT_EQ(Call<test_forms::f_EditOrder_>(quentar::kDocEdit, 1), 1);
    EXPECT_EQ(Call<test_forms::f_SavedAmount_>(), 700);
}

}  // namespace
}  // namespace velta::test
