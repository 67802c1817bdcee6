// One element of a budget tree level, as the level loaders make it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace velta::budget {

struct TFullBdjRec {
    uint32_t id = 0;     // record number in its reference
    uint32_t owner = 0;  // the group that directly holds it; 0 for none
    // The own id first, then its owner, then that group's owner, up to the top group.
    std::deque<uint32_t> ancestry;
    int32_t kind = 0;  // 2 selects the data model's second sum kind
    std::string code;  // right-justified to the report code field's width
    std::string name;  // trimmed of blanks, tabs and line ends
};

}  // namespace velta::budget
