// The statements of the visa page: the structure's visas with a budget's marks, the current user's
// roles, and the writes of a mark and of a note. The writes run inside the caller's transaction.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "visa_nodes.h"

namespace velta::budget {

// The visas of the structure with the budget's marks (none for budget 0); a visa read twice keeps its
// first row. False when the statement failed.
bool ReadVisaNodes(int32_t structure, int32_t budget, VisaNodeMap& nodes);
// The roles the user belongs to; false when the statement failed.
bool ReadUserRoles(int32_t user, RoleSet& roles);

struct VisaMark {
    uint8_t visa = 0;
    std::string note;
};
// The budget's marks by visa, the first row of each; false when the statement failed.
bool ReadVisaMarks(int32_t budget, std::map<int32_t, VisaMark>& marks);
// The visa set (1) or cleared (0) on the budget: every mark row of the visa, or a new one.
bool WriteVisaMark(int32_t budget, int32_t visa, uint8_t value);
// The note of the visa on the budget, cut to the column's 255 characters: every mark row of the visa,
// or a new one with the visa not set.
bool WriteVisaNote(int32_t budget, int32_t visa, const std::string& note);
// The note as the mark row keeps it.
std::string StoredVisaNote(const std::string& note);

}  // namespace velta::budget
