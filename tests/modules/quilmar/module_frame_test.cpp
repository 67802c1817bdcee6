// Quilmar's frame: no StartVelta and no export registration, its seven layouts linked and its
// fourteen bases opened at load (which makes the visa tables), the kernel's commands on the bases, a
// clean unload, a window system that cannot be bound, and the 27 dictionaries of its chain.
#include <string>
#include <vector>

#include "quilmar_fixture.h"
#include "system/system_layer.h"

namespace velta::test {
namespace {

// The thirteen bases that go through the delayed calls, in the order the module opens and closes
// them; BaseCalls adds the fourteenth, PrdDocUsr. The tests compare whole vectors, so the order
// here is part of what is checked.
const std::vector<std::string> kDelayedBases = {
    "Bdj",    "BdjStr",   "BdjStrRcv", "BdjStrSchD", "BdjStrSchK",    "BdjStrSchPr", "BdjParam",
    "BdjAcc", "BdjAccVd", "BdjNst",    "BdjPSld",    "BdjVisaDepend", "BdjVisaMarks"};

// The kernel's table calls of the fourteen bases with the argument, as opening or closing makes them.
std::vector<std::string> BaseCalls(bool open, int argument) {
    const std::string tail = ", " + std::to_string(argument) + ", \"Quilmar\")";
    std::vector<std::string> calls;
    for (const std::string& table : kDelayedBases)
        calls.push_back(std::string("MALTORN.") + (open ? "s_DelayOpenBase_(" : "s_DelayCloseBase_(") + table + tail);
    // PrdDocUsr comes last in both directions and goes through the plain calls. Its opening
    // carries an extra 2 before the module name, so tail fits only its closing: BaseCalls(true, 7)
    // ends with s_OpenBase_(PrdDocUsr, 7, 2, "Quilmar") and BaseCalls(false, 7) with
    // s_CloseBase_(PrdDocUsr, 7, "Quilmar").
    calls.push_back(open ? "MALTORN.s_OpenBase_(PrdDocUsr, " + std::to_string(argument) + ", 2, \"Quilmar\")"
                         : "MALTORN.s_CloseBase_(PrdDocUsr" + tail);
    return calls;
}

// Delayed and plain calls need entries of their own, since the name s_DelayOpenBase_ does not
// begin with s_OpenBase_.
const std::vector<std::string> kBasePrefixes = {"MALTORN.s_DelayOpenBase_(", "MALTORN.s_DelayCloseBase_(",
                                                "MALTORN.s_OpenBase_(", "MALTORN.s_CloseBase_("};

TEST_F(QuilmarTest, LoadsWithoutStartEntryOrExportsLinkingItsLayoutsThenOpeningItsBases) {
    Start();
    void* image = Host().loader().Find("Quilmar");
    EXPECT_EQ(Host().system().GetProcAddress(image, "StartVelta"), nullptr);
    EXPECT_NE(Host().system().GetProcAddress(image, "_DornMain"), nullptr);
    EXPECT_EQ(Host().linker().Exports("Quilmar"), std::vector<std::string>{});
    std::vector<std::string> expected = {"MALTORN.s_MM_RegisterCmdFun_(\"Quilmar\", ptr)"};
    for (const char* layout : {"_BDJIMP", "_KSH_IMP", "_KSHSIMP", "_KSHCIMP", "_KSHFIMP", "_RUBFD07", "_RUBFD08"})
        expected.push_back(std::string("env.LinkDictionary Quilmar ") + layout + " 2");
    const std::vector<std::string> opens = BaseCalls(true, 0);
    expected.insert(expected.end(), opens.begin(), opens.end());
    // One filter takes in all three kinds of call, so the comparison also fixes their order
    // against each other: the command function, then the layouts, then the bases.
    std::vector<std::string> prefixes = kBasePrefixes;
    prefixes.push_back("MALTORN.s_MM_RegisterCmdFun_(");
    prefixes.push_back("env.LinkDictionary");
    EXPECT_EQ(CallsOfAny(prefixes), expected);
    EXPECT_TRUE(CallsOf("env.LinkModule").empty());
    EXPECT_EQ(Service().OpenTablesOf(BinaryDir() / "modules" / "Quilmar.so").size(), 14u);
}

// The plan edit's visa check reads them by a statement alone: without them it cannot run.
TEST_F(QuilmarTest, LoadingMakesTheVisaTablesWithAllTheirColumns) {
    Start();
    storage::Connection& database = Service().Catalogue().WorkConnection();
    EXPECT_NO_THROW(database.Execute(
        "INSERT INTO BdjVisaDepend (BdjV_Rcd, BdjStr_Rcd, BdjV_URcd, BdjV_URole, BdjV_Own, BdjV_Cd, BdjV_AddInfo) "
        "VALUES (1, 5, 1, 0, 0, 'A', 'first');"
        "INSERT INTO BdjVisaMarks (Bdj_Rcd, BdjV_Rcd, BdjV_Visa, BdjVM_AddInfo) VALUES (700, 1, 1, 'set')"));
}

TEST_F(QuilmarTest, TheChainHoldsTheTwentySevenDictionariesHeadFirst) {
    Start();
    // Within the _KSH and _RUBFD groups the layouts stand in the reverse of their link order:
    // _KSH_IMP is linked before _KSHFIMP, yet _KSHFIMP is nearer the head.
    const std::vector<std::string> chain = {
        "_CLB_TBN", "_SPRSP",   "_KSHFIMP", "_KSHCIMP", "_KSHSIMP", "_KSH_IMP", "_PRDSYS", "_SKLNK",   "_ACC",
        "_RUB",     "_RUBRU",   "_RUB_BAS", "_RUBFD08", "_RUBFD07", "_PTNBASK", "_BDJIMP", "_BDJ_BAS", "_BDJ",
        "_JR_BAS",  "_ANL_BAS", "_TOU_BAS", "_XANL",    "_SDOC",    "_JOD",     "_PRW",    "_SRD_BAS", "_DOG_ISP"};
    EXPECT_EQ(Host().platform().dictionaries().NamesOf("Quilmar"), chain);
}

TEST_F(QuilmarTest, KernelCommandsOneAndTwoCloseAndReopenTheFourteenBasesOthersTouchNothing) {
    struct Case {
        int command;
        std::vector<std::string> calls;
    };
    // The argument 7 differs from the 0 seen at load, so the expected calls show that the
    // command's argument is passed on. Closing comes first because loading has already opened the
    // bases. Commands 0 and 3 make no table call, yet SendCommand still answers true.
    const Case cases[] = {
        {1, BaseCalls(false, 7)},
        {2, BaseCalls(true, 7)},
        {0, {}},
        {3, {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Without this the calls of loading, or of the case before, would be compared too.
        Host().transcript().Clear();
        EXPECT_TRUE(Host().kernel().SendCommand("Quilmar", c.command, 7));
        EXPECT_EQ(CallsOfAny(kBasePrefixes), c.calls);
    }
}

TEST_F(QuilmarTest, UnloadsClosingTheFourteenBasesWithNoExitReport) {
    Start();
    Host().transcript().Clear();
    ASSERT_EQ(Host().loader().Unload("Quilmar"), 1);
    EXPECT_EQ(CallsOfAny(kBasePrefixes), BaseCalls(false, 0));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Service().OpenTablesOf(BinaryDir() / "modules" / "Quilmar.so"), std::vector<TableDescr*>{});
}

using QuilmarDeathTest = QuilmarTest;

TEST_F(QuilmarDeathTest, AWindowSystemThatCannotBeBoundIsReportedAndEndsTheProcess) {
    // The threadsafe style runs the test binary anew for the child, so the host is started inside
    // the statement, and the export is removed before Load. The pattern is matched against the
    // child's error output as a regular expression, hence the escaped brackets and bar.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartHost(Config());
            Host().system().RemoveHostExport(kHostExecutable, "s_InitWindow");
            Host().loader().Load("Quilmar");
        },
        ::testing::ExitedWithCode(1), "\\[box\\] Ошибка\n  \\| Ошибка инициализации оконной подсистемы\n");
}

}  // namespace
}  // namespace velta::test
