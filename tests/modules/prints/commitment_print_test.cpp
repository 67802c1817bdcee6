// Ardelin_P: its frame and its four print jobs over the register of legal commitments, each job's
// bands as the report engine records them.
#include <string>
#include <vector>

#include "prints_fixture.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace quentar = decl::quentar;

// A test chooses a job and report, writes any selection into the cargo at fixed byte offsets or
// marks commitments, runs the module and compares the recorded bands with a golden or an exact
// string. Cargo byte 0 carries the job number in and the outcome back: 255 once a job has printed.
// The first suite instead follows the tables a module holds open through loading, commands and
// unloading, for Lunofar_P as well as Ardelin_P.
constexpr uint32_t kMarkedCommitments = 1701;

// Tables are looked up by the path of the module's library, and their names are returned in the
// service's order, which the comparisons depend on.
std::vector<std::string> OpenTables(host::Host& host, host::BaseServiceObject& service, const std::string& module) {
    std::vector<std::string> open;
    for (TableDescr* table : service.OpenTablesOf(host.config().moduleDir / (module + ".so")))
        open.push_back(table->name);
    return open;
}

// The tables expected both after loading and after reopening, in the order the service lists them.
struct FrameCase {
    const char* module;
    std::vector<std::string> tables;
};

class PrintFrameTest : public PrintsTest, public ::testing::WithParamInterface<FrameCase> {};

// In debug mode a report that opened and one that did not leave nothing counted at unload.
TEST_P(PrintFrameTest, KeepsItsTablesClosesThemOnCommandAndLeavesNoExitReport) {
    const std::string module = GetParam().module;
    // The flag is set before the module loads, so the whole life of the module runs in debug mode.
    Host().systemInfo().flags |= kSystemFlagDebug;
    ASSERT_EQ(Host().loader().Load(module), 1);
    EXPECT_EQ(OpenTables(Host(), Service(), module), GetParam().tables);
    // Command 1 closes the module's tables and command 2 opens them again. The prints below need
    // them open, so the order of the two matters.
    ASSERT_TRUE(Host().kernel().SendCommand(module, 1, 0));
    EXPECT_EQ(OpenTables(Host(), Service(), module), std::vector<std::string>{});
    ASSERT_TRUE(Host().kernel().SendCommand(module, 2, 0));
    EXPECT_EQ(OpenTables(Host(), Service(), module), GetParam().tables);
    SetJob(2, "RubDays");
    RunPrint(module.c_str());
    SetJob(2, "Missing");
    RunPrint(module.c_str());
    Host().loader().Unload(module);
    // The boxes are read after Unload because the exit report would appear only then.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The name function's result becomes part of the test name, so it may hold only letters, digits
// and underscores and must differ between cases.
INSTANTIATE_TEST_SUITE_P(Modules, PrintFrameTest,
                         ::testing::Values(FrameCase{"Ardelin_P", {"RubRec", "RubD2", "RubKEKV"}},
                                           FrameCase{"Lunofar_P", {"RubRec", "RubKEKV", "RubD2", "RubFKEK", "RubFin"}}),
                         [](const auto& param) { return std::string(param.param.module); });

struct ListCase {
    const char* golden;
    std::vector<int32_t> marked;
};

class CommitmentListTest : public PrintsTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CommitmentListTest, PrintsTheMarkedCommitmentsOrEveryOne) {
    // With an empty list nothing is marked and the job prints every commitment. The marked case
    // gives 12 before 4, so its marks are not set in ascending order.
    for (int32_t record : GetParam().marked) Call<quentar::s_MarkRecordAbs_>(kMarkedCommitments, record, record, 1);
    SetJob(0, "RubList");
    RunPrint("Ardelin_P");
    ExpectGolden(GetParam().golden);
}

// Without a name function these cases are named by position: 0 is the unmarked list, 1 the marked
// one.
INSTANTIATE_TEST_SUITE_P(Marks, CommitmentListTest,
                         ::testing::Values(ListCase{"commitment_list_all", {}},
                                           ListCase{"commitment_list_marked", {12, 4}}));

struct BreakdownCase {
    const char* name;
    std::vector<std::pair<int, std::string>> lines;  // KEKV record and sum
    const char* printed;
};

// Each line prints as its number, a KEKV code, the sum and a trailing space, and a part is kept
// whole or dropped. "1 2240=1000.00 " takes 15 characters, so four parts make 60 and a fifth would
// make 75. "1 2240=100.00 " takes 14, so five make exactly 70 and still fit, with the trailing
// space counted.
class KekvBreakdownTest : public PrintsTest, public ::testing::WithParamInterface<BreakdownCase> {};

// Commitment 20 alone, with the case's lines numbered from 1.
TEST_P(KekvBreakdownTest, KeepsTheWholePartsThatFitIntoSeventyCharacters) {
    int number = 0;
    for (const auto& [kekv, sum] : GetParam().lines) {
        ++number;
        AddKekvLine(2000 + number, 20, 3, number, kekv, sum);
    }
    // Marking only commitment 20 leaves a single band in the log; the size assertion below stops
    // the test before an empty log would be indexed.
    Call<quentar::s_MarkRecordAbs_>(kMarkedCommitments, 20, 20, 1);
    SetJob(0, "RubList");
    RunPrint("Ardelin_P");
    ASSERT_EQ(Engine().BandLog().size(), 1u);
    EXPECT_EQ(Printed(Engine().BandLog()[0], "PRN_KEKVRZ"), GetParam().printed);
}

// Parentheses select the vector's count-and-value constructor: nine, then six, equal lines on KEKV
// record 42, which prints as 2240. Both lists are longer than what fits.
const std::vector<std::pair<int, std::string>> kNineLines(9, {42, "1000"});
const std::vector<std::pair<int, std::string>> kSixLines(6, {42, "100"});

INSTANTIATE_TEST_SUITE_P(
    Lines, KekvBreakdownTest,
    ::testing::Values(BreakdownCase{"none", {}, ""},
                      BreakdownCase{"two", {{40, "125.5"}, {41, "40"}}, "1 2210=125.50 2 2282=40.00 "},
                      BreakdownCase{"nine", kNineLines, "1 2240=1000.00 2 2240=1000.00 3 2240=1000.00 4 2240=1000.00 "},
                      BreakdownCase{"exactly_seventy", kSixLines,
                                    "1 2240=100.00 2 2240=100.00 3 2240=100.00 4 2240=100.00 5 2240=100.00 "}),
    [](const auto& param) { return std::string(param.param.name); });

// The selection written into the cargo, and the engine's break setting. In register_day, day 1
// goes with organisation 99, which has no register days, yet the job must print: a given day
// selects on its own. The other cases leave the day 0 and select by organisation and dates.
struct RegisterCase {
    const char* golden;
    int32_t day;
    int32_t organisation;
    uint16_t firstDate;
    uint16_t lastDate;
    int32_t number;
    int breakFrom;
};

class CommitmentRegisterTest : public PrintsTest, public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(CommitmentRegisterTest, PrintsTheSelectedRegisterDaysByDateAndNumber) {
    const RegisterCase& c = GetParam();
    SetJob(1, "RubReestr");
    const std::string text = "Головне управління";
    // The text takes 35 bytes in UTF-8 and has to end before offset 323, where the day starts.
    // std::copy adds no terminating zero.
    std::copy(text.begin(), text.end(), Cargo() + 68);
    // The fields lie packed with no padding: four bytes each at 323 and 327, two each at 331 and
    // 333, four at 335. Changing the width of one would overwrite or miss its neighbour.
    SetCargo<int32_t>(323, c.day);
    SetCargo<int32_t>(327, c.organisation);
    SetCargo<uint16_t>(331, c.firstDate);
    SetCargo<uint16_t>(333, c.lastDate);
    SetCargo<int32_t>(335, c.number);
    Engine().BreakFrom(c.breakFrom);
    RunPrint("Ardelin_P");
    ExpectGolden(c.golden);
    // The byte is 255 for register_break too, so a print with a break set still counts as printed.
    EXPECT_EQ(Cargo()[0], 255);
}

// Both ends of a period are given: register_one passes 30 June twice to select a single day.
const uint16_t k29June = values::MakeDate(29, 6, 2026);
const uint16_t k30June = values::MakeDate(30, 6, 2026);

INSTANTIATE_TEST_SUITE_P(Selections, CommitmentRegisterTest,
                         ::testing::Values(RegisterCase{"register_day", 1, 99, 0, 0, 7, 0},
                                           RegisterCase{"register_one", 0, 5, k30June, k30June, 1, 0},
                                           RegisterCase{"register_period", 0, 5, k29June, k30June, 2, 0},
                                           RegisterCase{"register_break", 0, 5, k29June, k30June, 0, 2}),
                         [](const auto& param) { return std::string(param.param.golden); });

// Job 2 needs no selection, so only the job and the report name are set.
TEST_F(PrintsTest, RegisterDaysPrintADayBandEach) {
    SetJob(2, "RubDays");
    RunPrint("Ardelin_P");
    ExpectGolden("register_days");
    EXPECT_EQ(Cargo()[0], 255);
}

TEST_F(PrintsTest, CommitmentAnalyticsPrintLinesAndAnalyticCardsUnderEachCommitment) {
    SetJob(3, "RubAnl");
    RunPrint("Ardelin_P");
    ExpectGolden("commitment_analytics");
    EXPECT_EQ(Cargo()[0], 255);
}

// The value of after is 255 for the case that prints; in the others it equals job, which means
// that the byte stays as it was before the run.
struct CargoCase {
    const char* name;
    uint8_t job;
    std::string report;
    uint8_t after;
};

class CargoByteTest : public PrintsTest, public ::testing::WithParamInterface<CargoCase> {};

// Job 1 selects organisation 99, which has no register days.
TEST_P(CargoByteTest, IsSetOnlyAfterAJobPrinted) {
    SetJob(GetParam().job, GetParam().report);
    SetCargo<int32_t>(327, 99);
    RunPrint("Ardelin_P");
    EXPECT_EQ(Cargo()[0], GetParam().after);
    // The cases that print nothing do so without a message box; the unchanged byte is the only
    // sign checked here.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

// The name of 67 letters and "Days" is longer than the 67 bytes between the job byte and offset
// 68, so no terminator fits. The name with folders ends in RubDays, which job 2 prints when named
// plainly, so it is the path that is refused. Jobs 0 to 3 exist, which makes 4 the first unknown
// one.
INSTANTIATE_TEST_SUITE_P(Jobs, CargoByteTest,
                         ::testing::Values(CargoCase{"printed", 0, "RubList", 255},
                                           CargoCase{"no_template", 0, "Missing", 0},
                                           CargoCase{"unterminated_name", 2, std::string(67, 'R') + "Days", 2},
                                           CargoCase{"folder_in_name", 2, "../reports/RubDays", 2},
                                           CargoCase{"empty_selection", 1, "RubReestr", 1},
                                           CargoCase{"unknown_job", 4, "RubList", 4}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velta::test
