// The budget register's saved state of the user (QUENTAR task 468): a stored record of 32 packed bytes,
// little-endian, that the register, the full-budget window and the plan/fact window share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velta::budget {

constexpr uint32_t kRegisterTask = 468;
constexpr int16_t kBudgetJournalKind = 527;
constexpr uint32_t kBudgetMarkSet = 37;
// The journal code that stands for every journal.
constexpr uint16_t kAllJournals = 0xFFFE;

#pragma pack(push, 1)
struct RegisterTaskState {
    uint8_t unused0[2];
    int32_t group;      // group of budget structures last chosen
    int32_t structure;  // structure last chosen, 0 none
    uint16_t journal;   // kAllJournals: every journal
    uint8_t unused12;
    uint8_t gridFirst[4];  // the window library's two cells
    uint8_t gridSecond[4];
    uint8_t unused21[5];
    // The full-budget window's tree mode and the plan/fact window's row order (0 by code, 1 by name).
    int32_t rowOrder;
    // Opening a budget opens the plan/fact window; the references then offer the used analytics only.
    uint8_t planFact;
    uint8_t unused31;
};
#pragma pack(pop)

static_assert(sizeof(RegisterTaskState) == 32);
static_assert(offsetof(RegisterTaskState, group) == 2 && offsetof(RegisterTaskState, structure) == 6 &&
              offsetof(RegisterTaskState, journal) == 10 && offsetof(RegisterTaskState, gridFirst) == 13 &&
              offsetof(RegisterTaskState, gridSecond) == 17 && offsetof(RegisterTaskState, rowOrder) == 26 &&
              offsetof(RegisterTaskState, planFact) == 30);

}  // namespace velta::budget
