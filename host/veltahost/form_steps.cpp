// Scenario steps that drive forms and the posting module.
#include <charconv>

#include "peldor/postings.h"
#include "scenario.h"
#include "windows/window_system.h"

namespace velta::host {

bool ScenarioRunner::Ui(const std::vector<std::string>& words) {
    UiAction action;
    std::string error;
    if (!ParseUiAction({words.begin() + 1, words.end()}, action, error)) return Fail(error);
    host_.windows().script().Add(std::move(action));
    return true;
}

bool ScenarioRunner::Peldor(const std::vector<std::string>& words) {
    int count = 0;
    if (words.size() != 3 || words[1] != "fail-commits") return Fail("peldor takes fail-commits N");
    const std::string& word = words[2];
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), count);
    if (ec != std::errc() || end != word.data() + word.size() || count < 0) return Fail("not a count: " + word);
    host_.postings().FailCommits(count);
    return true;
}

bool ScenarioRunner::ScriptPlayed() {
    UiScript& script = host_.windows().script();
    const size_t left = script.Size();
    script.Clear();
    const bool played = !host_.windows().TakeScriptFailure() || Fail("the UI script failed");
    return (left == 0 || Fail("the UI script has " + std::to_string(left) + " actions left")) && played;
}

}  // namespace velta::host
