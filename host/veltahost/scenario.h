// Scenario files: one step a line, '#' starts a comment.
//   load M | unload M | exports M | call M procedure [integer arguments]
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
    bool Fail(const std::string& why);

    Host& host_;
};

}  // namespace velta::host
