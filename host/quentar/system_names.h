// QUENTAR's system name lists: entries by list and number, read from the host's names file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "velta/abi/procs/quentar.h"

namespace velta::host {

class Host;

class SystemNames {
public:
    SystemNames(Host& host, const std::filesystem::path& file);

    static int SysReadNm(uint32_t group, int number, char* place, int reserved);

private:
    std::map<std::pair<uint32_t, int>, std::string> names_;
};

}  // namespace velta::host
