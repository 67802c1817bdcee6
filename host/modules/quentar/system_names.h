// QUENTAR's system name lists: entries by list and number, read from the host's names file; an
// entry may have a text of its own in a language, which it answers in that language.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "velta/abi/procs/quentar.h"

namespace velta::host {

class Host;

class SystemNames {
public:
    SystemNames(Host& host, const std::filesystem::path& file);

    // The entries of a list in number order, each in the names' language.
    std::vector<std::pair<int, std::string>> Entries(uint32_t list) const;

    static int SysReadNm(uint32_t group, int number, char* place, int reserved);
    static int StoreLngSpr();
    static int SetLngSpr(int language);
    static int RestLngSpr();

private:
    static constexpr int kAnyLanguage = 0;
    int Language() const;

    Host& host_;
    std::map<std::tuple<uint32_t, int, int>, std::string> names_;  // list, number, language
    std::optional<int> language_;
    std::vector<std::optional<int>> kept_;
};

}  // namespace velta::host
