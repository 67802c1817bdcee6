/*
 * Loads names from a text file into a map once, at construction, and answers lookups from that
 * map. A file that cannot be opened is noted and leaves the map empty.
 */
#include "system_names.h"

#include <fstream>
#include <sstream>

#include "core/host.h"
#include "core/linker.h"
#include "values/text.h"

namespace velta::host {

// Lines "list number name", the list in hexadecimal (0x90301) or decimal; '#' starts a comment line.
SystemNames::SystemNames(Host& host, const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) host.transcript().Note("names file " + file.string() + " cannot be read");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string group;
        int number = 0;
        std::string name;
        // The name is the rest of the line after the blanks, so it may contain spaces: "0x10 2
        // Main list" gives list 16, number 2 and "Main list".
        if (!(fields >> group >> number) || !std::getline(fields >> std::ws, name)) {
            host.transcript().Note("names file: unreadable line: " + line);
            continue;
        }
        // Base 0 lets the prefix decide, so a leading 0 without x means octal. A repeated list and
        // number takes the later name.
        names_[{static_cast<uint32_t>(std::stoul(group, nullptr, 0)), number}] = name;
    }
    host.linker().HostModule("QUENTAR").Add<decl::quentar::s_SysReadNm_, &SystemNames::SysReadNm>();
}

int SystemNames::SysReadNm(uint32_t group, int number, char* place, int) {
    if (place == nullptr) return 0;
    const auto& names = Host::Current()->systemNames().names_;
    auto it = names.find({group, number});
    // An unknown entry still writes an empty string, so the caller does not read old text.
    values::CopyStr(place, it == names.end() ? "" : it->second.c_str(), decl::quentar::kSysNameChars);
    return it == names.end() ? 0 : 1;
}

}  // namespace velta::host
