// Reading a scenario file into steps, apart from running them.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace velta::host {

struct ScenarioStep {
    std::vector<std::string> words;  // split at blanks; the first is the verb
    std::string rest;                // what follows the verb, as written (the `sql` statement)
};

// One step a line. Blank lines and lines whose first non-blank character is '#' are skipped;
// a '#' anywhere else belongs to the step.
std::vector<ScenarioStep> ParseScenario(std::istream& scenario);
// One line as a step; no words for a blank or comment line.
ScenarioStep ParseStep(const std::string& line);

}  // namespace velta::host
