// The exit checks at shut-down and the debug-mode constructor registry.
#include "beta_exports.h"
#include "host_fixture.h"

namespace velta::test {
namespace {

namespace test_beta = decl::test_beta;
namespace brisel = decl::test_brisel;

class ExitChecks : public HostTest {
protected:
    void Start(bool debug) {
        host::HostConfig config = TestConfig();
        config.debug = debug;
        config.developer = true;  // keeps the help paragraph out of the texts below
        StartHost(config);
        host::ProcedureTable& table = Host().linker().HostModule("BRISEL");
        table.Replace<brisel::s_UF_GenerateFD_>([](const char*) { return 1; });
        table.Replace<brisel::s_UF_DestroyFD_>([](const char*) { return 1; });
        ASSERT_EQ(Host().loader().Load("TestBeta"), 1);
    }

    // Joins title and text as "title | text" and drops the origin. When a text has no origin part,
    // find gives npos and substr keeps the whole text.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : Boxes())
            texts.push_back(box.title + " | " + box.text.substr(0, box.text.find("\n\nOwner: ")));
        return texts;
    }
};

TEST_F(ExitChecks, CreationWithoutDestructionIsNamedAtShutDownInDebugMode) {
    Start(true);
    Call<test_beta::f_GenerateTwiceDestroyOnce_>();
    EXPECT_TRUE(Boxes().empty());
    // The missing destruction shows only at unload. Two creations less one destruction leave 1,
    // the number in brackets in the report.
    Host().loader().Unload("TestBeta");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Выход из модуля | TestBeta\nНе вызван деструктор для метода\ns_UF_GenerateFD_ (1)"}));
}

TEST_F(ExitChecks, NothingIsCountedOutsideDebugMode) {
    Start(false);
    Call<test_beta::f_GenerateTwiceDestroyOnce_>();
    Call<test_beta::f_DestroyUncreated_>();
    Host().loader().Unload("TestBeta");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ExitChecks, DestructionWithoutCreationIsReportedUnderTheDestroyingName) {
    Start(true);
    Call<test_beta::f_DestroyUncreated_>();
    // This report appears at the call itself, without waiting for the unload.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"s_UF_DestroyFD_ | Bызов без s_UF_GenerateFD_\nмодуль TestBeta"}));
}

TEST_F(ExitChecks, LinkCountLeftRaisedIsReportedWithTheCount) {
    // Debug mode is off, yet the link balance is still checked at unload; only the constructor
    // registry depends on debug mode.
    Start(false);
    EXPECT_EQ(Call<test_beta::f_Link_>(), 1);
    EXPECT_EQ(Call<test_beta::f_Link_>(), 2);
    Host().loader().Unload("TestBeta");
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Выход из модуля | TestBeta\nНарушен баланс EnvLink/EnvUnlink: 2"}));
}

TEST_F(ExitChecks, EnvironmentSeesOneAttachAndOneDetachForNestedLinks) {
    Start(false);
    Call<test_beta::f_Link_>();
    Call<test_beta::f_Link_>();
    Call<test_beta::f_Unlink_>();
    EXPECT_EQ(Call<test_beta::f_Unlink_>(), 0);
    // The count goes 1, 2, 1, 0. The environment hears only of the steps from 0 to 1 and from 1 to
    // 0, which gives one attach and one detach.
    EXPECT_EQ(CountCalls("env.LinkModule TestBeta 1"), 1u);
    EXPECT_EQ(CountCalls("env.LinkModule TestBeta 0"), 1u);
    Host().loader().Unload("TestBeta");
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace velta::test
