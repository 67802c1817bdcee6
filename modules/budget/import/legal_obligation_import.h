// Database 115 of the universal import: legal obligations, each with its register day and KEKV line.
#pragma once

#include <cstdint>

namespace velta::budget {

// Imports the file's records as legal obligations (mode 1 first deletes those nothing refers to);
// adds each obligation written to the count. As `RunObligationImport` answers.
uint16_t ImportRubRec(void* data, int32_t* count, uint8_t mode);

// The checks of the current record: one protocol line per failed check; 1 when all pass, and then
// its codes are trimmed and those of zeros only emptied.
uint8_t CheckRubRecImp();

}  // namespace velta::budget
