// How long a module stays loaded: its importers keep it, and only codes name modules.
#include "alpha_exports.h"
#include "beta_exports.h"
#include "host_fixture.h"

namespace velta::test {
namespace {

namespace test_beta = decl::test_beta;

class ModuleLifetime : public HostTest {
protected:
    void SetUp() override {
        StartHost();
        ASSERT_EQ(Host().loader().Load("TestBeta"), 1);
    }
    std::vector<std::string> Notes() { return Host().transcript().Texts(host::Transcript::Kind::Note); }
};

// The callee is loaded only around each call; its import stays resolved in the caller.
TEST_F(ModuleLifetime, ExplicitLoadProxiesCallAgainAfterTheirLoadEnded) {
    EXPECT_EQ(Call<test_beta::f_LoadedAddViaAlpha_>(2, 3), 5);
    EXPECT_EQ(Call<test_beta::f_LoadedAddViaAlpha_>(40, 2), 42);
    EXPECT_EQ(Call<test_beta::f_DescriptorAddViaAlpha_>(4, 5), 9);
    EXPECT_EQ(Call<test_beta::f_DescriptorAddViaAlpha_>(6, 7), 13);
    // Closed and opened again, the library may land elsewhere: it is attached once and kept.
    EXPECT_EQ(Host().loader().LoadCount("TestAlpha"), 0);
    EXPECT_NE(Host().loader().Find("TestAlpha"), nullptr);
    const std::vector<std::string> notes = Notes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "loaded TestAlpha"), 1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "unloaded TestAlpha"), 0);
}

TEST_F(ModuleLifetime, AModuleStaysLoadedUntilItsLastImporterIsClosed) {
    ASSERT_EQ(Host().loader().Load("TestAlpha"), 1);
    EXPECT_EQ(Call<test_beta::f_AddViaAlpha_>(2, 3), 5);
    EXPECT_EQ(Host().loader().Unload("TestAlpha"), 1);
    EXPECT_NE(Host().loader().Find("TestAlpha"), nullptr);
    EXPECT_EQ(Call<test_beta::f_AddViaAlpha_>(40, 2), 42);
    EXPECT_EQ(Host().loader().Unload("TestAlpha"), 0);
    Host().transcript().Clear();
    EXPECT_EQ(Host().loader().Unload("TestBeta"), 1);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"unloaded TestBeta", "unloaded TestAlpha"}));
}

TEST_F(ModuleLifetime, ShutDownClosesImportersBeforeWhatTheyImport) {
    EXPECT_EQ(Call<test_beta::f_LoadedAddViaAlpha_>(2, 3), 5);
    ASSERT_EQ(Host().loader().Load("TestAlpha"), 1);  // loaded last, still closed last
    Host().transcript().Clear();
    Host().loader().UnloadAll();
    EXPECT_EQ(Notes(), (std::vector<std::string>{"unloaded TestBeta", "unloaded TestAlpha"}));
}

TEST_F(ModuleLifetime, OnlyModuleCodesAreLoaded) {
    const std::string tooLong(300, 'a');
    const struct {
        std::string name;
        std::string note;
    } cases[] = {
        {"../test-modules/TestAlpha",
         "module name ../test-modules/TestAlpha is not a module code (letters, digits, underscore)"},
        {"/tmp/TestAlpha", "module name /tmp/TestAlpha is not a module code (letters, digits, underscore)"},
        {"", "module name  is not a module code (letters, digits, underscore)"},
        {"Test.Alpha", "module name Test.Alpha is not a module code (letters, digits, underscore)"},
        {tooLong, "module " + tooLong + " cannot be loaded: File name too long"},
        {"NoSuchModule", "module NoSuchModule not found"},
    };
    for (const auto& c : cases) {
        Host().transcript().Clear();
        EXPECT_EQ(Host().loader().Load(c.name), 0) << c.name;
        EXPECT_EQ(Notes(), std::vector<std::string>{c.note});
    }
}

// The same library under a path is not a second module: it must not be attached again.
TEST_F(ModuleLifetime, ALoadedModuleIsNotAttachedAgainUnderAnotherName) {
    EXPECT_EQ(Host().loader().Load("../test-modules/TestBeta"), 0);
    EXPECT_EQ(Host().loader().Load("testbeta"), 1);
    EXPECT_EQ(Host().loader().LoadCount("TestBeta"), 2);
    EXPECT_EQ(CountCalls("linker.register TestBeta"), 1u);
}

}  // namespace
}  // namespace velta::test
