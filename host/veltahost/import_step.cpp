// The import step: TEMBAROK's import run of a database's file.
#include <charconv>

#include "scenario.h"
#include "tembarok/universal_import.h"

namespace velta::host {

namespace {

// True only if the whole word is a number that fits an int; 7a is refused because end stops at the
// a.
bool ReadNumber(const std::string& word, int& out) {
    const auto [end, code] = std::from_chars(word.data(), word.data() + word.size(), out);
    return code == std::errc() && end == word.data() + word.size();
}

}  // namespace

bool ScenarioRunner::Import(const std::vector<std::string>& words) {
    if (words.size() != 4 && words.size() != 5) return Fail("import takes a database, a file, a layout and a mode");
    int database = 0;
    int mode = 0;
    if (!ReadNumber(words[1], database)) return Fail("not a database: " + words[1]);
    // The mode may be left out and is then 0, which appends. The range is checked before the cast
    // to uint8_t, which would turn 256 into 0 and so append instead of replace.
    if (words.size() == 5 && (!ReadNumber(words[4], mode) || mode < 0 || mode > 255))
        return Fail("not an import mode: " + words[4]);
    dataInUse_ = true;
    UniversalImport& import = host_.universalImport();
    const int answer = import.Run(database, words[2], words[3], static_cast<uint8_t>(mode));
    if (!import.Ran()) return Fail("import of " + words[2] + " failed");
    host_.transcript().Note("import answer: " + std::to_string(answer));
    return true;
}

}  // namespace velta::host
