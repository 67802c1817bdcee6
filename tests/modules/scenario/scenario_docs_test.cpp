// docs/scenarios.md is the reference of the step language: a step or UI action the runner takes and
// the page leaves out fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario.h"
#include "windows/ui_script.h"

namespace velta::test {
namespace {

std::vector<std::string> PageLines() {
    std::ifstream page(VELTA_SCENARIO_DOCS);
    std::vector<std::string> lines;
    for (std::string line; std::getline(page, line);) lines.push_back(line);
    return lines;
}

// A section "## `verb ...`" or "### `verb ...`".
bool HasSection(const std::vector<std::string>& lines, const std::string& verb) {
    for (const std::string& line : lines)
        for (const char* level : {"## `", "### `"})
            if (line.starts_with(level + verb + " ") || line.starts_with(level + verb + "`")) return true;
    return false;
}

// A row of the ui section's table: "| `ui verb ...".
bool HasUiRow(const std::vector<std::string>& lines, const std::string& verb) {
    for (const std::string& line : lines)
        if (line.starts_with("| `ui " + verb + " ") || line.starts_with("| `ui " + verb + "`")) return true;
    return false;
}

TEST(ScenarioDocs, EveryStepAndUiActionHasItsSection) {
    const std::vector<std::string> lines = PageLines();
    ASSERT_FALSE(lines.empty()) << "cannot read " << VELTA_SCENARIO_DOCS;
    std::vector<std::string> missing;
    for (const std::string& verb : host::ScenarioRunner::StepVerbs())
        if (!HasSection(lines, verb)) missing.push_back(verb);
    for (const std::string& verb : host::UiActionVerbs())
        if (!HasUiRow(lines, verb)) missing.push_back("ui " + verb);
    EXPECT_EQ(missing, std::vector<std::string>{}) << "missing from " << VELTA_SCENARIO_DOCS;
}

}  // namespace
}  // namespace velta::test
