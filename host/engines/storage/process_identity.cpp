#include "storage/process_identity.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace velta::storage {

uint64_t ProcessStartTime(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks; the fields after it are plain.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    fields >> state;
    if (state == "Z" || state == "X" || state == "x") return 0;
    // Field 22 of the stat line; state was field 3.
    std::string skipped;
    for (int field = 4; field < 22; ++field) fields >> skipped;
    uint64_t started = 0;
    fields >> started;
    return started;
}

}  // namespace velta::storage
