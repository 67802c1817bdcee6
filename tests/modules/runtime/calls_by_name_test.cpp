// Calls between modules by procedure name, through the host's linker.
#include "alpha_exports.h"
#include "beta_exports.h"
#include "host_fixture.h"
#include "velta/procs/maltorn.h"

namespace velta::test {
namespace {

namespace a = decl::test_alpha;
namespace b = decl::test_beta;

class CallsByName : public HostTest {
protected:
    void SetUp() override {
        StartHost();
        ASSERT_EQ(Host().loader().Load("TestAlpha"), 1);
        ASSERT_EQ(Host().loader().Load("TestBeta"), 1);
    }
};

TEST_F(CallsByName, FirstCallResolvesAndLaterCallsUseTheCachedEntry) {
    EXPECT_EQ(Call<b::f_AddViaAlpha_>(2, 3), 5);
    EXPECT_EQ(Call<b::f_AddViaAlpha_>(40, 2), 42);
    EXPECT_EQ(CountCalls("linker.resolve TestAlpha.f_Add_"), 1u);
}

TEST_F(CallsByName, MissingProcedureAnswersZeroAndIsAskedForAgain) {
    EXPECT_EQ(Call<b::f_MissingViaAlpha_>(), 0);
    EXPECT_EQ(Call<b::f_MissingViaAlpha_>(), 0);
    EXPECT_EQ(CountCalls("linker.resolve TestAlpha.f_Missing_ -> unresolved"), 2u);
}

TEST_F(CallsByName, ThrowingCalleeAnswersZeroAndTheFailureIsLogged) {
    EXPECT_EQ(Call<b::f_ThrowViaAlpha_>(), 0);
    EXPECT_EQ(CountCalls("linker.swallowed TestAlpha.f_Throw_: boom"), 1u);
}

TEST_F(CallsByName, ExplicitLoadLeavesTheLoadCountUnchangedAlsoWhenTheCalleeThrows) {
    ASSERT_EQ(Host().loader().LoadCount("TestAlpha"), 1);
    EXPECT_EQ(Call<b::f_LoadedThrowViaAlpha_>(), 0);
    EXPECT_EQ(Host().loader().LoadCount("TestAlpha"), 1);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_LoadModule_(\"TestAlpha\")"), 1u);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_UnloadModule_(\"TestAlpha\")"), 1u);
}

TEST_F(CallsByName, FailedExplicitLoadCallsNothingAndUnloadsNothing) {
    Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_MM_LoadModule_>([](const char*) { return 0; });
    EXPECT_EQ(Call<b::f_LoadedThrowViaAlpha_>(), 0);
    EXPECT_EQ(CountCalls("linker.resolve TestAlpha.f_Throw_"), 0u);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_UnloadModule_(\"TestAlpha\")"), 0u);
}

TEST_F(CallsByName, LoadByDescriptorAsksForTheDescriptorOnceAndBalancesTheLoad) {
    EXPECT_EQ(Call<b::f_DescriptorAddViaAlpha_>(2, 3), 5);
    EXPECT_EQ(Call<b::f_DescriptorAddViaAlpha_>(4, 5), 9);
    EXPECT_EQ(Host().loader().LoadCount("TestAlpha"), 1);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_GetModuleDescr_(\"TestAlpha\")"), 1u);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_LoadModuleDescr_(ptr)"), 2u);
    EXPECT_EQ(CountCalls("MALTORN.s_MM_UnloadModuleDescr_(ptr)"), 2u);
}

TEST_F(CallsByName, UnknownModuleDescriptorIsAskedForAgainAndNothingIsCalled) {
    Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_MM_GetModuleDescr_>(
        [](const char*) -> decl::maltorn::ModuleDescr* { return nullptr; });
    EXPECT_EQ(Call<b::f_DescriptorAddViaAlpha_>(2, 3), 0);
    EXPECT_EQ(Call<b::f_DescriptorAddViaAlpha_>(2, 3), 0);
    EXPECT_EQ(CountCalls("linker.resolve TestAlpha.f_Add_"), 0u);
}

TEST_F(CallsByName, EachModuleKeepsItsOwnRunTimeState) {
    // Only TestAlpha links at start-up: the two link counts live in separate copies of the run time.
    EXPECT_EQ(Call<a::f_LinkCount_>(), 1);
    EXPECT_EQ(Call<b::f_LinkCount_>(), 0);
}

TEST_F(CallsByName, UnloadedModuleIsNoLongerResolved) {
    ASSERT_EQ(Host().loader().Unload("TestAlpha"), 1);
    EXPECT_EQ(Call<b::f_AddViaAlpha_>(2, 3), 0);
    EXPECT_EQ(CountCalls("linker.unregister TestAlpha"), 1u);
}

}  // namespace
}  // namespace velta::test
