// Scenario files: one step a line; a line whose first non-blank character is '#' is a comment.
//   load M | unload M | exports M | call M procedure [integer arguments] | answer CODE
// A module is named by its code (letters, digits, underscore) and loaded from the module folder.
// `call` takes only procedures that answer an integer and whose parameters are integers or
// pointers (passed 0 only, or `state` for the caller's state block), with as many arguments as the procedure declares
// (at most 6). `answer` queues the answer of a later question box; a call during which a question found no answer
// queued fails (the box answered 60423).
//   main M
// `main` runs the module's main procedure `_DornMain` as the host starts a module's task, and
// prints its answer; its forms play the queued ui actions as a call's do.
//   state [16-bit integers]
// `state` sets the caller's module state block (86 bytes, the words given from the start, the rest 0) that a
// later call passes where it names `state`.
//   ui ACTION (see windows/ui_script.h) | peldor fail-commits N | peldor state KIND RECORD S
// `ui` queues a UI script action for the forms of the next call; a call whose forms ran out of
// script, failed an expectation or left actions unplayed fails. `peldor fail-commits N` makes the
// next N commits of posting transactions fail; `peldor state` gives a document that another module
// posted its posting state (0 to 2).
//   new-database | sql STATEMENT | query STATEMENT | stand-ins
// `new-database` removes the databases of QZSRV:DAT (the root's and the firms') so that the run
// starts from empty ones; after a load, call or sql step it is refused, since the data is in use.
// `sql` runs the rest of its line, as written, on the firm's database (`query` likewise, and notes each
// row, "row: " and its columns joined by "|", amounts with 2 decimals, then "rows: " and their number); `stand-ins`
// registers the stand-ins of Keltrin and GRIBAL that the obligation modules call (builds with the tests only).
//   script NAME [arguments]
// `script` calls a procedure of the loaded modules' dictionaries by its script name, as the script
// language does: each argument as its entry's type code reads it (a text as written, a number such
// as 12.50 as a field of 6 decimals, the others as integers), the answer by its result code.
//   import DATABASE FILE LAYOUT [MODE]
// `import` runs TEMBAROK's universal import of the file (a path) through the layout template
// ("QZSYS:EXT\KSH\...") with the database's hook (114 estimates, 118 estimate changes); MODE 0
// (the default) appends, any other replaces. It fails when the hook cannot run or answers 0.
//   current M TABLE ID
// `current` makes the record ID of a loaded module's table its current record, as the window of the
// module's caller keeps it (the caller's register day, say).
//   clock YYYY-MM-DD HH:MM:SS
// `clock` fixes the workstation's UTC clock at that moment for the rest of the run.
// The run fails when it ends with ui actions, answers, file or list choices or choice-box picks left
// unused, or inside a transaction that a `sql` step began (which is rolled back).
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "core/host.h"
#include "scenario_parse.h"

namespace velta::host {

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
    // One line as a step; a fault that escapes the step fails it with its text.
    bool RunStep(const std::string& line);

private:
    bool Execute(const ScenarioStep& step);
    bool Dispatch(const ScenarioStep& step);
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
