// The user's rights on the register's accounting object, read by every page to enable insert
// (and copy), edit and delete.
#pragma once

#include <cstdint>

namespace velta::ardelin {

struct AccessFlags {
    uint8_t canInsert;  // RubCanInsert
    uint8_t canEdit;    // RubCanEdit
    uint8_t canDelete;  // RubCanDelete
};
extern AccessFlags g_access;

// From LANTEM's restriction bits of the accounting object: 1 forbids insert, 2 edit, 4 delete.
void LoadOuAccessFlags(int16_t orgUnit);

}  // namespace velta::ardelin
