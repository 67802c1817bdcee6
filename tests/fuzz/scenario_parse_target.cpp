// Scenario files are written by hand: any text must give steps (or UI script errors), never a
// crash. Only the parsing is exercised; no step runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "scenario_parse.h"
#include "windows/ui_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (const velta::host::ScenarioStep& step : velta::host::ParseScenario(in)) {
        // A line is a comment or a step with a verb, never both; a step's rest starts with its second word.
        if (step.comment) {
            if (!step.words.empty()) std::abort();
            continue;
        }
        if (step.words.empty() || step.words[0].empty() || step.words[0][0] == '#') std::abort();
        if (step.words.size() > 1 && step.rest.compare(0, step.words[1].size(), step.words[1]) != 0) std::abort();
        if (step.words[0] != "ui") continue;
        velta::host::UiAction action;
        std::string error;
        velta::host::ParseUiAction({step.words.begin() + 1, step.words.end()}, action, error);
    }
    return 0;
}
