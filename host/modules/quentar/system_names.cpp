/*
 * Loads names from a text file into a map keyed by list, number and language, and answers lookups
 * from it. A lookup tries the current language first and then the entry without a language. The
 * current language is the one SetLngSpr gave or, with none given, the host's own; StoreLngSpr and
 * RestLngSpr push and pop that setting, so a caller can put them around a temporary switch.
 */
#include "system_names.h"

#include <fstream>
#include <sstream>

#include "core/host.h"
#include "core/linker.h"
#include "values/text.h"

namespace velta::host {

namespace {

SystemNames& Current() { return Host::Current()->systemNames(); }

}  // namespace

// Lines "list number name", the list in hexadecimal (0x90301) or decimal, followed by ":2" for the
// entry's text in language 2; '#' starts a comment line.
SystemNames::SystemNames(Host& host, const std::filesystem::path& file) : host_(host) {
    std::ifstream in(file);
    if (!in) host.transcript().Note("names file " + file.string() + " cannot be read");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string group;
        int number = 0;
        std::string name;
        // The name is the rest of the line, so it may contain spaces. A line missing any of its
        // three parts is noted and skipped, and reading goes on.
        if (!(fields >> group >> number) || !std::getline(fields >> std::ws, name)) {
            host.transcript().Note("names file: unreadable line: " + line);
            continue;
        }
        const size_t colon = group.find(':');
        const int language = colon == std::string::npos ? kAnyLanguage : std::stoi(group.substr(colon + 1));
        // Base 0 lets stoul read both notations: "0x90301:2 5 Cash" is stored under {0x90301, 5,
        // 2}. A later line with the same key replaces the earlier one.
        names_[{static_cast<uint32_t>(std::stoul(group.substr(0, colon), nullptr, 0)), number, language}] = name;
    }
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<decl::quentar::s_SysReadNm_, &SystemNames::SysReadNm>();
    quentar.Add<decl::quentar::s_StoreLngSpr_, &SystemNames::StoreLngSpr>();
    quentar.Add<decl::quentar::s_SetLngSpr_, &SystemNames::SetLngSpr>();
    quentar.Add<decl::quentar::s_RestLngSpr_, &SystemNames::RestLngSpr>();
}

int SystemNames::Language() const { return language_.value_or(host_.systemInfo().language); }

std::vector<std::pair<int, std::string>> SystemNames::Entries(uint32_t list) const {
    std::map<int, std::string> entries;
    for (const auto& [key, name] : names_) {
        const auto& [group, number, language] = key;
        if (group != list) continue;
        // Keys are sorted by language within a number, so the text without a language (0) comes
        // before that of a positive language and is overwritten by it. The contains test keeps it
        // from replacing a text already chosen.
        if (language == Language() || (language == kAnyLanguage && !entries.contains(number))) entries[number] = name;
    }
    return {entries.begin(), entries.end()};
}

int SystemNames::SysReadNm(uint32_t group, int number, char* place, int) {
    if (place == nullptr) return 0;
    const SystemNames& self = Current();
    auto it = self.names_.find({group, number, self.Language()});
    if (it == self.names_.end()) it = self.names_.find({group, number, kAnyLanguage});
    // The place is written even when nothing is found: it then gets an empty text and the answer
    // is 0.
    values::CopyStr(place, it == self.names_.end() ? "" : it->second.c_str(), decl::quentar::kSysNameChars);
    return it == self.names_.end() ? 0 : 1;
}

int SystemNames::StoreLngSpr() {
    // The optional itself is kept, so "no language set" can be given back too.
    Current().kept_.push_back(Current().language_);
    return 1;
}

int SystemNames::SetLngSpr(int language) {
    Current().language_ = language;
    return 1;
}

// Gives back the language kept last; without one the names answer in the user's language again.
int SystemNames::RestLngSpr() {
    SystemNames& self = Current();
    if (self.kept_.empty()) {
        self.language_.reset();
        return 0;
    }
    self.language_ = self.kept_.back();
    self.kept_.pop_back();
    return 1;
}

}  // namespace velta::host
