// Ardelin's module frame: its export, its dictionaries, its tables in their orders, the kernel's
// commands and a clean shut-down; a window system that fails ends the process.
#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "maltorn/kernel.h"
#include "platform/platform.h"
#include "table_definition.h"

namespace velta::test {
namespace {

// Matches by plain substring and keeps order and duplicates, so comparing the result with an
// expected list also checks the sequence and the number of calls.
std::vector<std::string> CallsWith(const std::vector<std::string>& calls, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.find(text) != std::string::npos) found.push_back(call);
    return found;
}

// Ardelin's opens and closes of its tables; Keltrin, loaded beside it, opens its own.
std::vector<std::string> ArdelinBaseCalls(const std::vector<std::string>& calls, const std::string& procedure) {
    // The module name is the last argument in the call's text, so the second filter matches it
    // with its closing bracket. The procedure may be just the end of a name: "Base_" finds both
    // s_OpenBase_ and s_CloseBase_.
    return CallsWith(CallsWith(calls, procedure + "("), "\"Ardelin\")");
}

// Builds the transcript's text for one call per table, in the order given. With "s_OpenBase_",
// RubD2 and ", 2" the line is MALTORN.s_OpenBase_(RubD2, 0, 2, "Ardelin"); closing passes an empty
// rest, which leaves out the third argument.
std::vector<std::string> BaseCalls(const char* procedure, const std::vector<const char*>& tables, const char* rest) {
    std::vector<std::string> calls;
    for (const char* table : tables)
        calls.push_back(std::string("MALTORN.") + procedure + "(" + table + ", 0" + rest + ", \"Ardelin\")");
    return calls;
}

const std::vector<const char*> kOpenOrder = {"RubD2",   "RubRec",   "RubKEKV", "BnkDocR",  "RubFin",
                                             "RubFKEK", "FDocSPay", "FinAnl",  "PrdDocUsr"};
// Not the opening order reversed: PrdDocUsr, opened last, closes first, and the other eight follow
// in the order they were opened.
const std::vector<const char*> kCloseOrder = {"PrdDocUsr", "RubD2",   "RubRec",   "RubKEKV", "BnkDocR",
                                              "RubFin",    "RubFKEK", "FDocSPay", "FinAnl"};

// The grids' and the move's statements read the payment groups and the flows, which Ardelin does not
// keep open: they exist once it has started, and stay closed.
TEST_F(ArdelinTest, MakesTheTablesItsStatementsReadWithoutKeepingThemOpen) {
    StartArdelin();
    // A count of 0 shows both that the table exists and that it has no rows.
    EXPECT_EQ(Rows("SELECT Count(*) FROM FinFlow", 1), std::vector<std::string>{"0"});
    for (TableDescr* table : Service().OpenTablesOf(BinaryDir() / "modules" / "Ardelin.so")) {
        EXPECT_STRNE(table->name, "FinFlow");
        EXPECT_STRNE(table->name, "RfoGrp");
    }
}

TEST_F(ArdelinTest, ExportsItsSelectionAndLinksTwelveDictionariesInOrder) {
    StartArdelin();
    EXPECT_EQ(Host().linker().Exports("Ardelin"), std::vector<std::string>{"f_RubRecSel_"});
    EXPECT_NE(Host().linker().Find("Ardelin", "f_RubRecSel_"), nullptr);
    std::vector<std::string> expected;
    for (const char* name : {"_RUBRU", "_RUB", "_RUB_EXP", "_SKLCLFN", "_RUB_FUN", "_ACCPLFN", "_DOG_BUD", "_FIN_ENT",
                             "_SKLGRCL", "_FLOW_P5", "_ST_ANL", "_FIN_RST"})
        expected.push_back(std::string("env.LinkDictionary Ardelin ") + name + " 2");
    // The filter names the module, so links made for other modules don't disturb the comparison,
    // while an extra, missing or reordered link of Ardelin's fails it.
    EXPECT_EQ(CallsWith(Calls(), "env.LinkDictionary Ardelin"), expected);
}

TEST_F(ArdelinTest, TheExportDictionaryHoldsItsTwentySixFields) {
    StartArdelin();
    struct Field {
        const char* name;
        uint32_t type;
        uint16_t length;
        uint8_t decimals;
    };
    const Field fields[] = {
        {"EXP_BNMFO", kTypeSum, 0, 0},    {"EXP_BNNM", kTypeText, 40, 0},    {"EXP_BNSCH", kTypeText, 15, 0},
        {"EXP_DATE", kTypeDate, 0, 0},    {"EXP_DCCD", kTypeText, 16, 0},    {"EXP_DCDATE", kTypeDate, 0, 0},
        {"EXP_DGTR", kTypeDate, 0, 0},    {"EXP_EDRPOUK", kTypeText, 14, 0}, {"EXP_EDRPOUR", kTypeText, 16, 0},
        {"EXP_FIRMNM", kTypeText, 50, 0}, {"EXP_KAGNM", kTypeText, 40, 0},   {"EXP_KEKVCD", kTypeInt16, 0, 0},
        {"EXP_KFK", ob::kByte, 0, 0},     {"EXP_KPK", kTypeInt32, 0, 0},     {"EXP_KPOL", ob::kByte, 0, 0},
        {"EXP_KVK", ob::kByte, 0, 0},     {"EXP_NPP", kTypeInt32, 0, 0},     {"EXP_OP", ob::kByte, 0, 0},
        {"EXP_OTHER", kTypeText, 20, 0},  {"EXP_OUNM", kTypeText, 12, 0},    {"EXP_PPSM", kTypeSum, 0, 2},
        {"EXP_PREDM", kTypeText, 50, 0},  {"EXP_RPDATE", kTypeDate, 0, 0},   {"EXP_RPNPP", kTypeInt32, 0, 0},
        {"EXP_SK", ob::kByte, 0, 0},      {"EXP_SM", kTypeSum, 0, 2},
    };
    // Guards the list above rather than the dictionary: a row lost in editing would otherwise just
    // check one field fewer.
    ASSERT_EQ(std::size(fields), 26u);
    for (const Field& expected : fields) {
        SCOPED_TRACE(expected.name);
        const auto* field = static_cast<const MeroFD*>(Host().platform().dictionaries().Find(expected.name));
        // Stops the test at a field that was not found, since the checks below read through the
        // pointer; the trace gives the field's name.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->type, expected.type);
        EXPECT_EQ(field->length, expected.length);
        EXPECT_EQ(field->decimals, expected.decimals);
    }
}

TEST_F(ArdelinTest, OpensItsNineTablesAndTheWorkingTablesAndClosesThemInTheirOrders) {
    StartArdelin();
    std::vector<std::string> open;
    for (TableDescr* table : Service().OpenTablesOf(BinaryDir() / "modules" / "Ardelin.so"))
        open.push_back(table->name);
    std::vector<std::string> expected(kOpenOrder.begin(), kOpenOrder.end());
    // The working tables are expected after the nine in the service's list, eleven in all, but not
    // among the s_OpenBase_ calls compared next.
    expected.insert(expected.end(), {"TFinAnl", "SysVFAnlT"});
    EXPECT_EQ(open, expected);
    EXPECT_EQ(ArdelinBaseCalls(Calls(), "s_OpenBase_"), BaseCalls("s_OpenBase_", kOpenOrder, ", 2"));

    // Drops the calls of the start, so the closes compared below can come only from the unload.
    Host().transcript().Clear();
    Host().loader().Unload("Ardelin");
    EXPECT_EQ(ArdelinBaseCalls(Calls(), "s_CloseBase_"), BaseCalls("s_CloseBase_", kCloseOrder, ""));
    EXPECT_TRUE(Boxes().empty());
    // Empty means the two working tables are gone as well, though the close calls above name only
    // the nine.
    EXPECT_EQ(Service().OpenTablesOf(BinaryDir() / "modules" / "Ardelin.so"), std::vector<TableDescr*>{});
    EXPECT_EQ(Host().linker().Exports("Ardelin"), std::vector<std::string>{});
}

TEST_F(ArdelinTest, CommandsOneAndTwoCloseAndReopenTheNineTables) {
    StartArdelin();
    struct Case {
        int command;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {1, BaseCalls("s_CloseBase_", kCloseOrder, "")},
        {2, BaseCalls("s_OpenBase_", kOpenOrder, ", 2")},
        {3, {}},
        {4, {}},
    };
    // The cases share one started module and depend on their order: command 2 reopens what command
    // 1 has just closed. Commands 3 and 4 must be accepted too, yet touch no table.
    for (const Case& c : cases) {
        Host().transcript().Clear();
        EXPECT_TRUE(Host().kernel().SendCommand("Ardelin", c.command, 0));
        // Takes opens and closes together, so a stray open during command 1 would fail the
        // comparison as surely as a missing close.
        std::vector<std::string> tableCalls = ArdelinBaseCalls(Calls(), "Base_");
        EXPECT_EQ(tableCalls, c.calls) << "command " << c.command;
    }
}

using ArdelinDeathTest = ArdelinTest;

TEST_F(ArdelinDeathTest, AFailingWindowSystemIsReportedAndEndsTheProcess) {
    // In this style the child process runs the test binary anew up to the death test instead of
    // carrying on from a bare fork, which matters when threads may already be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The load runs in the child, so its exit doesn't end the test run; both the exit code 1 and
    // the message on stderr must match.
    EXPECT_EXIT(LoadWithoutWindowSystem("Ardelin"), ::testing::ExitedWithCode(1), kWindowSystemFailure);
}

}  // namespace
}  // namespace velta::test
