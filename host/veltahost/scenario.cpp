#include "scenario.h"

#include <charconv>
#include <sstream>

#include "core/linker.h"
#include "core/loader.h"
#include "maltorn/boxes.h"
#include "system/system_layer.h"

namespace velta::host {

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A procedure called from a scenario takes only integers (or pointer-sized values) and answers
// an integer: on x86-64 each argument and the answer travel in a register of their own.
using Wide = intptr_t;
int32_t CallWithIntegers(void* procedure, const std::vector<Wide>& a) {
    switch (a.size()) {
    case 0: return static_cast<int32_t>(reinterpret_cast<Wide (*)()>(procedure)());
    case 1: return static_cast<int32_t>(reinterpret_cast<Wide (*)(Wide)>(procedure)(a[0]));
    case 2: return static_cast<int32_t>(reinterpret_cast<Wide (*)(Wide, Wide)>(procedure)(a[0], a[1]));
    case 3: return static_cast<int32_t>(reinterpret_cast<Wide (*)(Wide, Wide, Wide)>(procedure)(a[0], a[1], a[2]));
    default:
        return static_cast<int32_t>(
            reinterpret_cast<Wide (*)(Wide, Wide, Wide, Wide)>(procedure)(a[0], a[1], a[2], a[3]));
    }
}

constexpr size_t kMaxCallArguments = 4;

template <class T>
bool ParseInteger(const std::string& word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

}  // namespace

bool ScenarioRunner::Run(std::istream& scenario) {
    bool ok = true;
    for (std::string line; std::getline(scenario, line);) {
        line = line.substr(0, line.find('#'));
        if (Words(line).empty()) continue;
        ok = RunStep(line) && ok;
    }
    return ok;
}

bool ScenarioRunner::RunStep(const std::string& line) {
    std::vector<std::string> words = Words(line);
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    host_.transcript().Step(joined);
    const std::string& verb = words[0];
    if (verb == "load") return Load(words);
    if (verb == "unload") return Unload(words);
    if (verb == "exports") return Exports(words);
    if (verb == "call") return Call(words);
    if (verb == "answer") return Answer(words);
    if (verb == "ui") return Ui(words);
    if (verb == "peldor") return Peldor(words);
    if (verb == "new-database") return NewDatabase(words);
    if (verb == "sql") return Sql(words);
    if (verb == "stand-ins") return StandIns(words);
    return Fail("unknown step: " + verb);
}

bool ScenarioRunner::Fail(const std::string& why) {
    host_.transcript().Note("step failed: " + why);
    return false;
}

bool ScenarioRunner::Load(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("load takes a module code");
    return host_.loader().Load(words[1]) != 0 || Fail("module " + words[1] + " not loaded");
}

bool ScenarioRunner::Unload(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("unload takes a module code");
    return host_.loader().Unload(words[1]) != 0 || Fail("module " + words[1] + " is not loaded");
}

bool ScenarioRunner::Exports(const std::vector<std::string>& words) {
    if (words.size() != 2) return Fail("exports takes a module code");
    void* image = host_.loader().Find(words[1]);
    auto startVelta = image ? reinterpret_cast<int (*)(ModuleDescriptor**)>(host_.system().GetProcAddress(image, "StartVelta"))
                            : nullptr;
    ModuleDescriptor* record = nullptr;
    if (startVelta == nullptr || !startVelta(&record) || record == nullptr)
        return Fail("module " + words[1] + " hands out no module record");
    for (const ExportEntry* entry = record->exports.list; entry && (entry->name || entry->procedure); ++entry)
        host_.transcript().Answer(entry->name ? entry->name : "");
    return true;
}

bool ScenarioRunner::Call(const std::vector<std::string>& words) {
    if (words.size() < 3) return Fail("call takes a module code and a procedure name");
    if (words.size() - 3 > kMaxCallArguments) return Fail("call takes at most 4 arguments");
    std::vector<Wide> arguments;
    for (size_t i = 3; i < words.size(); ++i) {
        Wide value = 0;
        const std::string& word = words[i];
        if (!ParseInteger(word, value)) return Fail("not an integer: " + word);
        arguments.push_back(value);
    }
    void* procedure = host_.linker().Find(words[1], words[2]);
    if (procedure == nullptr) return Fail(words[1] + "." + words[2] + " is not registered");
    host_.transcript().Answer(std::to_string(CallWithIntegers(procedure, arguments)));
    const bool answered = !host_.boxes().TakeUnanswered() || Fail("a question box found no answer");
    return ScriptPlayed() && answered;
}

bool ScenarioRunner::Answer(const std::vector<std::string>& words) {
    int code = 0;
    if (words.size() != 2) return Fail("answer takes an answer code");
    if (!ParseInteger(words[1], code)) return Fail("not an answer code: " + words[1]);
    host_.boxes().PushAnswer(code);
    return true;
}

}  // namespace velta::host
