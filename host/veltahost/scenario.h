// Scenario files: one step a line, run in order; a line whose first non-blank character is '#' is a
// comment, which the transcript shows as a heading. docs/scenarios.md describes every step (a test
// fails when one is missing there).
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "core/host.h"
#include "scenario_parse.h"

namespace velta::host {

// The password of a "dialog login" step, which the transcript shows as kHiddenPassword.
inline constexpr const char* kHiddenPassword = "********";
bool IsScriptedPassword(const std::vector<std::string>& words, size_t index);

// A whole integer of the type's range; false for anything else.
template <class T>
bool ParseInteger(const std::string& word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

class ScenarioRunner {
public:
    explicit ScenarioRunner(Host& host) : host_(host) {}

    // Runs every step, then checks the end of the run; false when a step or the check failed
    // (the run goes on with the next step).
    bool Run(std::istream& scenario);
    // One line as a step (or comment); a fault that escapes the step fails it with its text.
    bool RunStep(const std::string& line);
    // The verb of every step a scenario can take.
    static std::vector<std::string> StepVerbs();

private:
    // A step runs on its words, or on the whole step where the text after the verb counts as written.
    struct StepKind {
        bool (ScenarioRunner::*words)(const std::vector<std::string>&);
        bool (ScenarioRunner::*whole)(const ScenarioStep&) = nullptr;
        bool queues = false;  // only queues what a later call plays (traced, told where played)
    };
    // Every step by its verb.
    static const std::map<std::string, StepKind, std::less<>>& Steps();
    // A comment is a heading of the transcript; a step is noted, then run.
    bool Execute(const ScenarioStep& step);
    // Nothing queued is left unused and no transaction begun by `sql` is left open.
    bool Finish();
    bool Load(const std::vector<std::string>& words);
    bool Unload(const std::vector<std::string>& words);
    bool Exports(const std::vector<std::string>& words);
    bool Call(const std::vector<std::string>& words);
    bool Main(const std::vector<std::string>& words);
    bool Answer(const std::vector<std::string>& words);
    bool State(const std::vector<std::string>& words);
    bool TaskState(const std::vector<std::string>& words);
    // Form steps (form_steps.cpp).
    bool Ui(const std::vector<std::string>& words);
    bool Peldor(const std::vector<std::string>& words);
    bool Lantem(const std::vector<std::string>& words);
    bool FileChoice(const std::vector<std::string>& words);
    bool ListChoice(const std::vector<std::string>& words);
    bool StructureChoice(const std::vector<std::string>& words);
    bool ChoiceBox(const std::vector<std::string>& words);
    // Data steps (data_steps.cpp).
    bool NewDatabase(const std::vector<std::string>& words);
    bool Sql(const ScenarioStep& step);
    bool HostTables(const std::vector<std::string>& words);
    bool StandIns(const std::vector<std::string>& words);
    bool Current(const std::vector<std::string>& words);
    bool Clock(const std::vector<std::string>& words);
    // The import step (import_step.cpp).
    bool Import(const std::vector<std::string>& words);
    bool Closing(const std::vector<std::string>& words);
    // The print steps (report_steps.cpp).
    bool Cargo(const std::vector<std::string>& words);
    bool Marks(const std::vector<std::string>& words);
    bool Report(const std::vector<std::string>& words);
    // The penrook step (penrook_step.cpp).
    bool Penrook(const ScenarioStep& step);
    bool Dialog(const std::vector<std::string>& words);
    // The query step (query_step.cpp).
    bool Query(const ScenarioStep& step);
    // The script step (script_steps.cpp).
    bool Script(const std::vector<std::string>& words);
    // After a call: the UI script was played to its end without a failure; what is left is dropped.
    bool ScriptPlayed();
    bool Fail(const std::string& why);

    // A transaction that a `sql` step began and left open: rolled back, and false.
    bool TransactionClosed();

    Host& host_;
    // The caller's module state block of `state`, as a calling module keeps it.
    std::array<int16_t, 43> callerState_{};
    // A step has loaded a module, called a procedure or run SQL: the data is in use.
    bool dataInUse_ = false;
    bool ranSql_ = false;
};

}  // namespace velta::host
