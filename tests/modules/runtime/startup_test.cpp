// Start-up and shut-down of a module under the host.
#include <filesystem>
#include <fstream>

#include "alpha_exports.h"
#include "host_fixture.h"
#include "maltorn/kernel.h"
#include "marker_exports.h"
#include "platform/platform.h"
#include "system/system_layer.h"
#include "tables_exports.h"

namespace velta::test {
namespace {

namespace test_alpha = decl::test_alpha;

using StartUp = HostTest;
using StartUpDeathTest = HostTest;

TEST_F(StartUp, RegistersExportsOpensTablesAndLinksInOrder) {
    StartHost();
    ASSERT_EQ(Host().loader().Load("TestAlpha"), 1);
    std::vector<std::string> calls = Calls();
    // The whole list is compared, so order counts: exports are registered before tables are
    // opened, and linking to the environment comes last. A resolve line stands before the first
    // call of each MALTORN procedure.
    std::vector<std::string> expected = {
        "env.RegisterModule TestAlpha",
        "linker.register TestAlpha",
        "linker.resolve MALTORN.s_MM_RegisterCmdFun_",
        "MALTORN.s_MM_RegisterCmdFun_(\"TestAlpha\", ptr)",
        "linker.resolve MALTORN.s_OpenBase_",
        "MALTORN.s_OpenBase_(AlphaTable, 0, 2, \"TestAlpha\")",
        "env.LinkModule TestAlpha 1",
    };
    EXPECT_EQ(calls, expected);
    // Exports are compared as an ordered list, so reordering them in the module changes this
    // result too.
    EXPECT_EQ(Host().linker().Exports("TestAlpha"),
              (std::vector<std::string>{"f_Add_", "f_Throw_", "f_LinkCount_", "f_StateWord_"}));
    EXPECT_EQ(Host().platform().LinkCount("TestAlpha"), 1);
}

TEST_F(StartUp, ShutDownClosesTablesUnlinksAndUnregisters) {
    StartHost();
    ASSERT_EQ(Host().loader().Load("TestAlpha"), 1);
    // Drops the start-up calls, so that the list below holds shut-down alone.
    Host().transcript().Clear();
    ASSERT_EQ(Host().loader().Unload("TestAlpha"), 1);
    // Shut-down runs the other way round: tables close while the module is still linked, and its
    // exports leave the linker last.
    std::vector<std::string> expected = {
        "linker.resolve MALTORN.s_CloseBase_",
        "MALTORN.s_CloseBase_(AlphaTable, 0, \"TestAlpha\")",
        "env.LinkModule TestAlpha 0",
        "linker.resolve MALTORN.s_GetDornInfo_",  // the open-table check reads the developer byte
        "MALTORN.s_GetDornInfo_()",
        "linker.unregister TestAlpha",
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(Host().platform().LinkCount("TestAlpha"), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StartUp, TheModulesOwnShutDownStepRunsOnceItsTablesAreClosed) {
    StartHost();
    ASSERT_EQ(Host().loader().Load("TestTables"), 1);
    Host().transcript().Clear();
    ASSERT_EQ(Host().loader().Unload("TestTables"), 1);
    std::vector<std::string> steps;
    // Keeps only the three kinds of step whose order matters here. The opening bracket in the
    // searched names leaves out the resolve lines, which name the same procedures without
    // arguments.
    for (const std::string& call : Calls())
        if (call.find("s_CloseBase_(") != std::string::npos || call.find("s_UF_DestroyFD_(") != std::string::npos ||
            call.starts_with("linker.unregister"))
            steps.push_back(call);
    EXPECT_EQ(steps, (std::vector<std::string>{"MALTORN.s_CloseBase_(RubFin, 0, \"TestTables\")",
                                               "BRISEL.s_UF_DestroyFD_(null, \"TestTablesSet\")",
                                               "linker.unregister TestTables"}));
}

TEST_F(StartUp, CommandsOneAndTwoCloseAndReopenTheLifetimeTables) {
    StartHost();
    ASSERT_EQ(Host().loader().Load("TestAlpha"), 1);
    struct Case {
        int command;
        std::vector<std::string> calls;
    };
    // The cases share one host and build on each other. Command 1 is the first to need
    // s_CloseBase_ and so shows its resolve line; command 2 reopens with s_OpenBase_, already
    // resolved at start-up. The 7 sent with the command arrives as the second argument. Commands 3
    // and 4 are accepted but call nothing.
    const Case cases[] = {
        {1, {"linker.resolve MALTORN.s_CloseBase_", "MALTORN.s_CloseBase_(AlphaTable, 7, \"TestAlpha\")"}},
        {2, {"MALTORN.s_OpenBase_(AlphaTable, 7, 2, \"TestAlpha\")"}},
        {3, {}},
        {4, {}},
    };
    for (const Case& c : cases) {
        Host().transcript().Clear();
        EXPECT_TRUE(Host().kernel().SendCommand("TestAlpha", c.command, 7));
        EXPECT_EQ(Calls(), c.calls) << "command " << c.command;
    }
}

TEST_F(StartUp, NoCommandReachesAModuleOnceItIsUnloaded) {
    StartHost();
    ASSERT_EQ(Host().loader().Load("TestAlpha"), 1);
    ASSERT_EQ(Host().loader().Unload("TestAlpha"), 1);
    // False means that no module took the command, unlike commands 3 and 4 above, which answer
    // true without doing anything.
    EXPECT_FALSE(Host().kernel().SendCommand("TestAlpha", 1, 7));
}

TEST_F(StartUp, ATableThatDoesNotOpenIsReportedAndTheHostRefusesTheModule) {
    host::HostConfig config = TestConfig();
    std::filesystem::create_directories(config.dataRoot);
    // A plain file under the name srv stands where a directory is needed, so tables below it
    // cannot be opened. The data root must exist first, or the stream could not create the file.
    std::ofstream(config.dataRoot / "srv") << "a file where the server catalogue belongs";
    StartHost(config);
    EXPECT_EQ(Host().loader().Load("TestTables"), 0);
    std::vector<std::string> messages;
    for (const auto& box : Boxes())
        messages.push_back(box.title + " | " + box.text.substr(0, box.text.find("\n\nOwner: ")));
    // There is one box for each of the three tables, so a failed open does not stop the attempts
    // at the next ones; the module is refused after all were tried.
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Ошибка | Не удалось открыть базу RubFin\nМодуль TestTables (TST)",
                                        "Ошибка | Не удалось открыть базу WrkBlock\nМодуль TestTables (TST)",
                                        "Ошибка | Не удалось открыть базу tRubAnl\nМодуль TestTables (TST)"}));
    EXPECT_EQ(Host().loader().Find("TestTables"), nullptr);
    // A refused module must leave nothing behind, neither a loader entry nor an export that others
    // could still resolve.
    EXPECT_EQ(Host().linker().Find("TestTables", "XOpen"), nullptr);
}

TEST_F(StartUp, BinderFailureShowsTheCodeAndTheHostRefusesTheModule) {
    StartHost();
    // The refusal is set on the running host's platform, so it comes after StartHost, and before
    // Load because interfaces are bound during the module's start-up.
    Host().platform().Refuse(IID_IMeroConv);
    EXPECT_EQ(Host().loader().Load("TestAlpha"), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "Получение интерфейса IMeroConv");
    // 80004005 is the COM code E_FAIL, printed in hexadecimal without a prefix.
    EXPECT_EQ(Boxes()[0].text, "Код ошибки 80004005");
    EXPECT_EQ(Host().loader().Find("TestAlpha"), nullptr);
    EXPECT_EQ(Host().linker().Find("TestAlpha", "f_Add_"), nullptr);
}

TEST_F(StartUp, CoreThatCannotBeCreatedFailsConversionAndStackSilently) {
    StartHost();
    Host().platform().Refuse(IID_IMeroCore);
    EXPECT_EQ(Host().loader().Load("TestAlpha"), 0);
    // Unlike a refused IMeroConv, a refused IMeroCore shows no box; the 0 from Load is the only
    // sign of the failure.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StartUp, InterfacesComeFromTheSystemWhenThereIsNoPlatformDirectory) {
    host::HostConfig config = TestConfig();
    // This directory is never created, which forces the other source of interfaces.
    config.platformDir = config.dataRoot / "no-platform";
    StartHost(config);
    EXPECT_EQ(Host().loader().Load("TestAlpha"), 1);
    EXPECT_EQ(Call<test_alpha::f_Add_>(1, 2), 3);
}

TEST_F(StartUp, MarkedInterfaceIsNeitherBoundNorReleased) {
    StartHost();
    ASSERT_EQ(Host().loader().Load("TestMarker"), 1);
    EXPECT_EQ(Call<decl::test_marker::f_DbIsMarker_>(), 1);
    // The unload belongs to the check: shut-down has to pass over the marker just as binding did.
    EXPECT_EQ(Host().loader().Unload("TestMarker"), 1);
}

TEST_F(StartUpDeathTest, ModuleOfAnotherVersionIsReportedAndEndsTheProcess) {
    // The threadsafe style runs the statement in a freshly started copy of the test program, so
    // the host is started inside the block and the exit ends only that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartHost();
            Host().loader().Load("TestOld");
        },
        ::testing::ExitedWithCode(1),
        "Модуль TestOld не соответствует версии системы\n  \\| Версия модуля :  7\\.11\\.XXX\n  \\| Версия системы:  "
        "7\\.12\\.XXX \n");
}

TEST_F(StartUpDeathTest, MissingWindowSystemIsReportedAndEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartHost();
            Host().system().RemoveHostExport(kHostExecutable, "s_InitWindow");
            Host().loader().Load("TestAlpha");
        },
        ::testing::ExitedWithCode(1), "\\[box\\] Ошибка\n  \\| Ошибка инициализации оконной подсистемы\n");
}

}  // namespace
}  // namespace velta::test
