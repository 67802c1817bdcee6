// Table descriptions of the platform's own text format (docs/table-descriptions.md): a types file of shared
// types ("def.psc") and description files holding tables by identifier, each with its file, fields
// and indexes.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/names.h"

namespace velta::host {

struct PicType {
    uint32_t type = 0;
    uint16_t length = 0;
    uint8_t decimals = 0;
};

struct PicField {
    std::string name;
    PicType type;
};

struct PicTable {
    std::string file;
    std::vector<PicField> fields;
    // As TableDescr::indexes holds them: the count, then per index its number, the key-field count
    // (with kIndexDuplicates) and the fields' positions.
    std::vector<uint8_t> indexes;
};

using PicTypes = std::map<std::string, PicType, CaseLess>;

// The shared types of a types file; none when a line is not understood.
std::optional<PicTypes> ReadPicTypes(std::istream& in);
// The table of the identifier (without case); none when the file does not describe it or a line of
// its description is not understood.
std::optional<PicTable> ReadPicTable(std::istream& in, const std::string& identifier, const PicTypes& types);

}  // namespace velta::host
