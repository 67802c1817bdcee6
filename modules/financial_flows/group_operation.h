// The group operation of the register: the postings of every marked document (flows, bank
// documents or legal commitments, by the register's group) generated under one typical operation
// the user chooses, their parameters stored, and the marked flows then posted.
#pragma once

#include <cstdint>

namespace velta::dobrant {

// True when there were marks; flows dated before firstOpenDate are left to the posting's own check.
bool RunGroupOperation(uint8_t group, uint16_t firstOpenDate);

// The indicator's title in the interface language (language 1 Russian, else Ukrainian).
const char* GroupOperationTitle(uint8_t language);

}  // namespace velta::dobrant
