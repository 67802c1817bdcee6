// Calls between modules by procedure name, through the host's linker.
#include <algorithm>

#include "alpha_exports.h"
#include "beta_exports.h"
#include "host_fixture.h"
#include "velta/procs/maltorn.h"

namespace velta::test {
namespace {

namespace test_alpha = decl::test_alpha;
namespace test_beta = decl::test_beta;

// Each module is loaded once here, so load counts start at 1. Tests that load again or unload
// measure against that one load.
class CallsByName : public HostTest {
protected:
    void SetUp() override {
        StartHost();
        ASSERT_EQ(Host().loader().Load("TestAlpha"), 1);
        ASSERT_EQ(Host().loader().Load("TestBeta"), 1);
    }
};

TEST_F(CallsByName, FirstCallResolvesAndLaterCallsUseTheCachedEntry) {
    EXPECT_EQ(Call<test_beta::f_AddViaAlpha_>(2, 3), 5);
    EXPECT_EQ(Call<test_beta::f_AddViaAlpha_>(40, 2), 42);
    // Two calls leave one resolve line: the first call looks f_Add_ up and the second, 40 + 2,
    // goes straight to the entry kept from it.
    EXPECT_EQ(CountCalls("linker.resolve TestAlpha.f_Add_"), 1u);
}

TEST_F(CallsByName, MissingProcedureAnswersZeroAndIsAskedForAgain) {
    EXPECT_EQ(Call<test_beta::f_MissingViaAlpha_>(), 0);
    EXPECT_EQ(Call<test_beta::f_MissingViaAlpha_>(), 0);
    // A failed lookup is not kept. Each call asks the linker again and leaves its own unresolved
    // line, so the count follows the number of calls.
    EXPECT_EQ(CountCalls("linker.resolve TestAlpha.f_Missing_ -> unresolved"), 2u);
}

TEST_F(CallsByName, ThrowingCalleeAnswersZeroAndTheFailureIsLogged) {
    // The exception stops at the call between the modules: the caller sees only 0, and the text
    // "boom" survives in the transcript line alone.
    EXPECT_EQ(Call<test_beta::f_ThrowViaAlpha_>(), 0);
    EXPECT_EQ(CountCalls("linker.swallowed TestAlpha.f_Throw_: boom"), 1u);
}

TEST_F(CallsByName, ExplicitLoadLeavesTheLoadCountUnchangedAlsoWhenTheCalleeThrows) {
    ASSERT_EQ(Host().loader().LoadCount("TestAlpha"), 1);
    EXPECT_EQ(Call<test_beta::f_LoadedThrowViaAlpha_>(), 0);
    // The proxy's own load has to be paired with an unload even when the callee throws. Without it
    // the count would stay above the 1 held by the fixture.
    EXPECT_EQ(Host().loader().LoadCount("TestAlpha"), 1);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_LoadModule_(\"TestAlpha\")"), 1u);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_UnloadModule_(\"TestAlpha\")"), 1u);
}

TEST_F(CallsByName, FailedExplicitLoadCallsNothingAndUnloadsNothing) {
    // An answer of 0 means the load failed. The proxy must then stop before it resolves f_Throw_,
    // and must not unload, since that would give back a load it never obtained.
    Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_MM_LoadModule_>([](const char*) { return 0; });
    EXPECT_EQ(Call<test_beta::f_LoadedThrowViaAlpha_>(), 0);
    EXPECT_EQ(CountCalls("linker.resolve TestAlpha.f_Throw_"), 0u);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_UnloadModule_(\"TestAlpha\")"), 0u);
}

TEST_F(CallsByName, LoadByDescriptorAsksForTheDescriptorOnceAndBalancesTheLoad) {
    EXPECT_EQ(Call<test_beta::f_DescriptorAddViaAlpha_>(2, 3), 5);
    EXPECT_EQ(Call<test_beta::f_DescriptorAddViaAlpha_>(4, 5), 9);
    EXPECT_EQ(Host().loader().LoadCount("TestAlpha"), 1);
    // The descriptor pointer is kept after the first call, while load and unload run around each
    // call: two calls give 1, 2 and 2.
    EXPECT_EQ(CountCalls("MALTORN.s_MM_GetModuleDescr_(\"TestAlpha\")"), 1u);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_LoadModuleDescr_(ptr)"), 2u);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_UnloadModuleDescr_(ptr)"), 2u);
}

int OtherModulesLoad(const char*) { return 1; }

// A procedure declared for MALTORN registered in QUENTAR's table would answer callers of a
// QUENTAR procedure of that name: the table refuses it, says so, and keeps what it had.
TEST_F(CallsByName, HostTableRefusesAProcedureDeclaredForAnotherModule) {
    host::ProcedureTable& quentar = Host().linker().HostModule("QUENTAR");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_FALSE((quentar.Add<decl::maltorn::s_MM_LoadModule_, OtherModulesLoad>()));
    EXPECT_FALSE(quentar.Replace<decl::maltorn::s_MM_LoadModule_>(OtherModulesLoad));
    EXPECT_EQ(quentar.Find("s_MM_LoadModule_").address, nullptr);
    const std::vector<std::string> notes = Host().transcript().Texts(host::Transcript::Kind::Note);
    // Two notes, one from the refused Add and one from the refused Replace.
    EXPECT_EQ(std::count(notes.begin(), notes.end(),
                         "procedure MALTORN.s_MM_LoadModule_ refused by module QUENTAR: declared for another module"),
              2);
    // The same declaration is accepted by the table of its own module, which is found here
    // although its name is given in lower case.
    EXPECT_TRUE((Host().linker().HostModule("maltorn").Add<decl::maltorn::s_MM_LoadModule_, OtherModulesLoad>()));
}

TEST_F(CallsByName, UnknownModuleDescriptorIsAskedForAgainAndNothingIsCalled) {
    Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_MM_GetModuleDescr_>(
        [](const char*) -> decl::maltorn::ModuleDescr* { return nullptr; });
    EXPECT_EQ(Call<test_beta::f_DescriptorAddViaAlpha_>(2, 3), 0);
    EXPECT_EQ(Call<test_beta::f_DescriptorAddViaAlpha_>(2, 3), 0);
    // With a null descriptor the proxy gives up before the import lookup, so neither call leaves a
    // resolve line.
    EXPECT_EQ(CountCalls("linker.resolve TestAlpha.f_Add_"), 0u);
}

TEST_F(CallsByName, EachModuleKeepsItsOwnRunTimeState) {
    // Only TestAlpha links at start-up: the two link counts live in separate copies of the run time.
    EXPECT_EQ(Call<test_alpha::f_LinkCount_>(), 1);
    EXPECT_EQ(Call<test_beta::f_LinkCount_>(), 0);
}

TEST_F(CallsByName, UnloadedModuleIsNoLongerResolved) {
    // TestBeta has not called TestAlpha yet and so does not keep it loaded. After a resolved call
    // this unload would leave the module in place for its importer.
    ASSERT_EQ(Host().loader().Unload("TestAlpha"), 1);
    EXPECT_EQ(Call<test_beta::f_AddViaAlpha_>(2, 3), 0);
    EXPECT_EQ(CountCalls("linker.unregister TestAlpha"), 1u);
}

}  // namespace
}  // namespace velta::test
