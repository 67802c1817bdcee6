/*
 * Splits scenario text into steps without checking the verbs. ParseScenario reads line by line and
 * keeps only lines in which ParseStep found words or a comment, so each step it returns has one or
 * the other.
 */
#include "scenario_parse.h"

namespace velta::host {

namespace {

constexpr const char* kBlanks = " \t\r\n\v\f";

}  // namespace

ScenarioStep ParseStep(const std::string& line) {
    ScenarioStep step;
    size_t begin = line.find_first_not_of(kBlanks);
    if (begin == std::string::npos) return step;
    if (line[begin] == '#') {
        const size_t textBegin = line.find_first_not_of(kBlanks, begin + 1);
        const size_t textEnd = line.find_last_not_of(kBlanks);
        step.comment = textBegin == std::string::npos ? "" : line.substr(textBegin, textEnd + 1 - textBegin);
        return step;
    }
    while (begin != std::string::npos) {
        const size_t end = line.find_first_of(kBlanks, begin);
        step.words.push_back(line.substr(begin, end - begin));
        if (step.words.size() == 1 && end != std::string::npos) {
            const size_t restBegin = line.find_first_not_of(kBlanks, end);
            // Only carriage returns are cut from the end, so trailing blanks stay in `rest`
            // although `words` drops them: a statement written with a blank after it keeps that
            // blank.
            const size_t restEnd = line.find_last_not_of("\r");
            if (restBegin != std::string::npos) step.rest = line.substr(restBegin, restEnd + 1 - restBegin);
        }
        begin = end == std::string::npos ? end : line.find_first_not_of(kBlanks, end);
    }
    return step;
}

std::vector<ScenarioStep> ParseScenario(std::istream& scenario) {
    std::vector<ScenarioStep> steps;
    for (std::string line; std::getline(scenario, line);) {
        ScenarioStep step = ParseStep(line);
        if (!step.words.empty() || step.comment) steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace velta::host
