// A receiver or level of a budget structure: its 16-bit number and its name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velta::budget {

struct TRcvItem {
    uint16_t number = 0;
    std::string name;
};

// The receivers of a structure under their 8-bit level, in the structure's order.
using RcvLevels = std::vector<std::pair<uint8_t, TRcvItem>>;

}  // namespace velta::budget
