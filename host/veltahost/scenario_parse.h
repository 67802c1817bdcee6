// Reading a scenario file into steps, apart from running them.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace velta::host {

struct ScenarioStep {
    std::vector<std::string> words;      // split at blanks; the first is the verb
    std::string rest;                    // what follows the verb, as written (the `sql` statement)
    std::optional<std::string> comment;  // a comment line's text after its '#' (no words then)
};

// One step or comment a line. Blank lines are skipped; a line whose first non-blank character is '#'
// is a comment; a '#' anywhere else belongs to the step.
std::vector<ScenarioStep> ParseScenario(std::istream& scenario);
// One line as a step or comment; neither for a blank line.
ScenarioStep ParseStep(const std::string& line);

}  // namespace velta::host
