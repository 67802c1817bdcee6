// The statement that reads one row of a table by the key of one of its indexes: every column of
// the table for the key fields' values, named "QKey_" and the table's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::savrel {

struct KeyStatement {
    std::string name;
    std::string text;
    std::vector<MeroFD*> keys;  // its parameters, in the order of the index definition
};

// The key fields of the index, in the order of its definition; empty when the table lacks it.
std::vector<MeroFD*> KeyFields(const TableDescr& table, uint8_t index);
// No where clause and no parameters for index 0 or an index the table lacks.
KeyStatement KeyStatementOf(const TableDescr& table, uint8_t index);

}  // namespace velta::savrel
