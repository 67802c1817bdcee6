// Operations run by veltahost with a fault at their k-th write (write_faults_preload.c): the process
// killed there, or the disk full from there on. Afterwards the operation's data, in the firm's file
// and the root's, is all or nothing: what was there before the run, or what a run without a fault
// leaves, unit by unit for a run that commits a unit at a time (a closing, a day). A run that left the data as
// it was and was not killed said so (an error box, or a failed step), and never said it succeeded.
//
// The writes are counted from the operation's first step in its scenario, `query SELECT 'the operation'`
// (the preloaded library watches the echo of the steps for it): the module start-ups before it are not
// what is tested. Every k is run up to kEveryWriteUpTo writes; beyond that the first and last kEnds
// writes (the start of the work, and the commit with what follows it) and kSpread more spread evenly
// between.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "fault_operations.h"
#include "host_runs.h"
#include "storage/catalogue.h"
#include "storage/sql_value.h"
#include "storage/statement.h"

namespace velta::faults {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOperations = VELTA_FAULT_OPERATIONS;

constexpr long kEveryWriteUpTo = 40;
constexpr long kEnds = 12;
constexpr long kSpread = 16;

// A value of a state row as text.
std::string Text(const storage::SqlValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value)) return std::to_string(*real);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::holds_alternative<std::monostate>(value) ? "NULL" : "(bytes)";
}

// What the operation changes: the rows of its queries, and each output file's bytes ("-" when there
// is none).
struct State {
    std::vector<std::string> rows;
    std::vector<std::string> files;
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& state) {
    return out << ::testing::PrintToString(state.rows) << " " << ::testing::PrintToString(state.files);
}

State StateOf(const Operation& operation, const fs::path& folder) {
    State state;
    {
        storage::Catalogue catalogue(DataOf(folder));
        for (const char* query : operation.state) {
            storage::Statement rows = catalogue.WorkConnection().Prepare(query);
            while (rows.Step()) {
                std::string row;
                for (int column = 0; column < rows.ColumnCount(); ++column)
                    row += (column == 0 ? "" : "|") + Text(rows.Column(column));
                state.rows.push_back(row);
            }
        }
    }
    for (const char* output : operation.outputs)
        state.files.push_back(fs::exists(folder / output) ? ReadText(folder / output) : "-");
    return state;
}

// The rows of each unit of work: by their first column, or all of them as one.
std::map<std::string, std::multiset<std::string>> Units(const std::vector<std::string>& rows, bool byUnit) {
    std::map<std::string, std::multiset<std::string>> units;
    for (const std::string& row : rows) units[byUnit ? row.substr(0, row.find('|')) : ""].insert(row);
    return units;
}

// All or nothing: each unit's rows as before or as after, each file as before or as after, and the
// rows as after only with every file as after. A file finished whose rows (its export's stamp) a
// crash kept from their commit is whole, not a part.
bool AllOrNothing(const State& state, const State& before, const State& after, bool byUnit) {
    const auto now = Units(state.rows, byUnit);
    const auto was = Units(before.rows, byUnit);
    const auto done = Units(after.rows, byUnit);
    std::set<std::string> names;
    for (const auto* units : {&now, &was, &done})
        for (const auto& [name, rows] : *units) names.insert(name);
    const auto rowsOf = [](const auto& units, const std::string& name) {
        const auto found = units.find(name);
        return found == units.end() ? std::multiset<std::string>{} : found->second;
    };
    for (const std::string& name : names)
        if (rowsOf(now, name) != rowsOf(was, name) && rowsOf(now, name) != rowsOf(done, name)) return false;
    for (size_t i = 0; i < state.files.size(); ++i)
        if (state.files[i] != before.files[i] && state.files[i] != after.files[i]) return false;
    return state.rows == before.rows || state.files == after.files;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// The writes to fail: all up to kEveryWriteUpTo, else both ends and a spread between.
std::vector<long> WritesToFail(long total) {
    std::set<long> chosen;
    if (total <= kEveryWriteUpTo) {
        for (long k = 1; k <= total; ++k) chosen.insert(k);
    } else {
        for (long k = 1; k <= kEnds; ++k) {
            chosen.insert(k);
            chosen.insert(total + 1 - k);
        }
        for (long step = 1; step <= kSpread; ++step) chosen.insert(kEnds + step * (total - 2 * kEnds) / (kSpread + 1));
    }
    return {chosen.begin(), chosen.end()};
}

bool Told(const Outcome& outcome) {
    return outcome.exitCode != 0 || outcome.transcript.find("[box] Ошибка") != std::string::npos ||
           outcome.transcript.find("[box] Error") != std::string::npos ||
           outcome.transcript.find("step failed") != std::string::npos;
}

class FaultRuns : public ::testing::TestWithParam<Operation> {
protected:
    void SetUp() override {
        const Operation& operation = GetParam();
        root_ = fs::temp_directory_path() / ("velta-faults-" + std::to_string(getpid()) + "-" + operation.name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "base");
        for (const char* input : operation.inputs) fs::copy(fs::path(kOperations) / input, root_ / "base" / input);
        std::string setup;
        for (const char* part : operation.setup) setup += ReadText(fs::path(kOperations) / part);
        WriteText(root_ / "setup.scn", setup);
        const Outcome made = RunHost(operation.settings, root_ / "base", root_ / "setup.scn", "");
        ASSERT_EQ(made.exitCode, 0) << made.transcript;
        const std::string run = ReadText(fs::path(kOperations) / (std::string(operation.name) + ".scn"));
        ASSERT_NE(run.find(kOperationMark), std::string::npos) << operation.name << ".scn marks no operation";
        WriteText(root_ / "run.scn", run);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The writes of the operation, counted in a copy of the base.
    long Writes() {
        CopyFolder(root_ / "base", root_ / "count");
        RunHost(GetParam().settings, root_ / "count", root_ / "run.scn", "count:" + (root_ / "count.txt").string());
        return std::atol(ReadText(root_ / "count.txt").c_str());
    }

    fs::path root_;
};

TEST_P(FaultRuns, AFaultAtAnyWriteLeavesAllOrNothingAndNoFailureToldAsSuccess) {
    const Operation& operation = GetParam();
    const State before = StateOf(operation, root_ / "base");
    const long total = Writes();
    CopyFolder(root_ / "base", root_ / "whole");
    const Outcome whole = RunHost(operation.settings, root_ / "whole", root_ / "run.scn", "");
    ASSERT_EQ(whole.exitCode, 0) << whole.transcript;
    const State after = StateOf(operation, root_ / "whole");
    ASSERT_NE(after, before) << "the operation changes nothing";
    ASSERT_GT(total, 0);

    for (const long k : WritesToFail(total)) {
        for (const char* kind : {"kill", "full"}) {
            const std::string fault = std::string(kind) + ":" + std::to_string(k);
            SCOPED_TRACE(fault + " of " + std::to_string(total));
            CopyFolder(root_ / "base", root_ / "run");
            const Outcome outcome = RunHost(operation.settings, root_ / "run", root_ / "run.scn", fault);
            const State state = StateOf(operation, root_ / "run");
            EXPECT_TRUE(AllOrNothing(state, before, after, operation.byUnit))
                << state << "\nbefore: " << before << "\nafter: " << after << "\n"
                << outcome.transcript;
            if (state.rows == after.rows || outcome.killed) continue;
            EXPECT_TRUE(Told(outcome)) << outcome.transcript;
            const bool claimed =
                *operation.success != '\0' && outcome.transcript.find(operation.success) != std::string::npos;
            EXPECT_FALSE(claimed) << outcome.transcript;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultRuns, ::testing::ValuesIn(kFaultOperations),
                         [](const ::testing::TestParamInfo<Operation>& operation) { return operation.param.name; });

}  // namespace
}  // namespace velta::faults
