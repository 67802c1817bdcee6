// The penrook step: an export of the administration library Penrook.so called as an installation
// program calls it. Arguments are quoted texts, integers, null, or out (a 4096-byte buffer that is
// printed after the call); a status with its high bit set is printed as 0x%08X.

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <list>

#include "maltorn/boxes.h"
#include "scenario.h"
#include "system/system_layer.h"

namespace velta::host {

namespace {

using Wide = intptr_t;
constexpr size_t kMaxPenrookArguments = 9;
constexpr size_t kOutBytes = 4096;

struct Arguments {
    std::vector<Wide> values;
    std::list<std::string> texts;       // the quoted texts, kept in place for the call
    std::list<std::vector<char>> outs;  // the out buffers, in order
};

// Splits what follows the export's name; false with `error` set on a malformed argument.
bool ParseArguments(const std::string& rest, Arguments& parsed, std::string& error) {
    for (size_t at = rest.find_first_not_of(' '); at != std::string::npos; at = rest.find_first_not_of(' ', at)) {
        if (rest[at] == '"') {
            const size_t close = rest.find('"', at + 1);
            if (close == std::string::npos) return error = "an unclosed text: " + rest.substr(at), false;
            parsed.values.push_back(
                reinterpret_cast<Wide>(parsed.texts.emplace_back(rest.substr(at + 1, close - at - 1)).c_str()));
            at = close + 1;
            continue;
        }
        const size_t end = std::min(rest.find(' ', at), rest.size());
        const std::string word = rest.substr(at, end - at);
        at = end;
        Wide value = 0;
        if (word == "out") {
            value = reinterpret_cast<Wide>(parsed.outs.emplace_back(kOutBytes, '\0').data());
        } else if (word != "null" && !ParseInteger(word, value)) {
            return error = "not a text, integer, null or out: " + word, false;
        }
        parsed.values.push_back(value);
    }
    if (parsed.values.size() > kMaxPenrookArguments) return error = "an export takes at most 9 arguments", false;
    return true;
}

// Every export takes integers and pointers and answers a 32-bit integer: on x86-64 each travels in
// a register or stack slot of its own, and the arguments an export does not take are ignored.
int32_t CallExport(void* address, std::vector<Wide> a) {
    a.resize(kMaxPenrookArguments, 0);
    using Export = Wide (*)(Wide, Wide, Wide, Wide, Wide, Wide, Wide, Wide, Wide);
    return static_cast<int32_t>(
        reinterpret_cast<Export>(address)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]));
}

}  // namespace

bool ScenarioRunner::Penrook(const ScenarioStep& step) {
    if (step.words.size() < 2) return Fail("penrook takes an export's name");
    // Through the system layer, which keeps the library loaded for the host's life. The library
    // releases nothing of the platform, as an installation program keeps it to its end: it is never
    // unloaded, so what it holds stays its own.
    const std::filesystem::path path = host_.config().moduleDir / "Penrook.so";
    void* library = host_.system().LoadLibrary(path.c_str());
    if (library == nullptr) return Fail("Penrook.so not loaded");
    dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    void* address = host_.system().GetProcAddress(library, step.words[1].c_str());
    if (address == nullptr) return Fail("Penrook.so exports no " + step.words[1]);
    Arguments arguments;
    std::string error;
    if (!ParseArguments(step.rest.substr(step.words[1].size()), arguments, error)) return Fail(error);
    // Each call starts in the scenario's folder, whichever folder the export before made current.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::current_path(ignored);
    const int32_t answer = CallExport(address, arguments.values);
    std::filesystem::current_path(folder, ignored);
    char status[16];
    std::snprintf(status, sizeof status, "0x%08X", static_cast<uint32_t>(answer));
    const std::string shown = answer < 0 ? status : std::to_string(answer);
    host_.transcript().Answer(shown);
    for (const std::vector<char>& out : arguments.outs) host_.transcript().Note("out: " + std::string(out.data()));
    return !host_.boxes().TakeUnanswered() || Fail("a question box found no answer");
}

}  // namespace velta::host
