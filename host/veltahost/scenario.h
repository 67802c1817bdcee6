// Scenario files: one step a line, '#' starts a comment.
//   load M | unload M | exports M | call M procedure [integer arguments] | answer CODE
// `answer` queues the answer of a later question box; a call during which a question found no
// answer queued fails (the box answered 60423).
//   ui ACTION (see windows/ui_script.h) | peldor fail-commits N
// `ui` queues a UI script action for the forms of the next call; a call whose forms ran out of
// script, failed an expectation or left actions unplayed fails. `peldor fail-commits N` makes the
// next N commits of posting transactions fail.
//   new-database | sql STATEMENT | stand-ins
// `new-database` removes the databases of QZSRV:DAT (the root's and the firms') so that the run
// starts from empty ones; it must come before any step that opens a table. `sql` runs statements on the firm's database;
// `stand-ins` registers the stand-ins of Molvex, Keltrin and GRIBAL that the obligation modules
// call (builds with the tests only).
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "core/host.h"

namespace velta::host {

class ScenarioRunner {
public:
    explicit ScenarioRunner(Host& host) : host_(host) {}

    // Runs every step; false when a step failed (the run goes on with the next step).
    bool Run(std::istream& scenario);
    bool RunStep(const std::string& line);

private:
    bool Load(const std::vector<std::string>& words);
    bool Unload(const std::vector<std::string>& words);
    bool Exports(const std::vector<std::string>& words);
    bool Call(const std::vector<std::string>& words);
    bool Answer(const std::vector<std::string>& words);
    // Form steps (form_steps.cpp).
    bool Ui(const std::vector<std::string>& words);
    bool Peldor(const std::vector<std::string>& words);
    // Data steps (data_steps.cpp).
    bool NewDatabase(const std::vector<std::string>& words);
    bool Sql(const std::vector<std::string>& words);
    bool StandIns(const std::vector<std::string>& words);
    // After a call: the UI script was played to its end without a failure; what is left is dropped.
    bool ScriptPlayed();
    bool Fail(const std::string& why);

    Host& host_;
};

}  // namespace velta::host
