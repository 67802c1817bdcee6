// The register's task state, kept by QUENTAR per user and task between runs: 86 bytes, stored as
// they are.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velta::ardelin {

#pragma pack(push, 1)
struct RubTaskState {
    uint8_t reserved0[2];
    int16_t orgUnit;             // the accounting object of the combo; 0: none
    int32_t registersGrid[2];    // grid state words of the registers grid and the register form
    int32_t commitmentsGrid[2];  //   of the legal-commitments grid
    int32_t obligationsGrid[2];  //   of the financial-commitments grid
    int32_t paymentsGrid[2];     //   of the payment-orders grid
    uint8_t reserved36[16];
    uint16_t year;               // the working year
    uint16_t shiftedServerDate;  // the server date shifted by 12, for other readers
    uint16_t firstPeriod;        // BRISEL's first period of kind 7, for other readers
    uint8_t initialised;         // 1 once the accounting object is valid
    int32_t pageCommand;         // 376 to 379: the page open last
    int32_t registerRecord;      // the current rows when their pages closed
    int32_t commitmentRecord;
    int32_t obligationRecord;
    uint32_t postingMode;  // tmCrd_PrwMode in the low byte
    int16_t journal;       // the payment-orders page's journal
    uint16_t periodFirst;  // the register period
    uint16_t periodLast;
    uint8_t reserved85;
};
#pragma pack(pop)
static_assert(sizeof(RubTaskState) == 86);
static_assert(offsetof(RubTaskState, year) == 52 && offsetof(RubTaskState, initialised) == 58);
static_assert(offsetof(RubTaskState, pageCommand) == 59 && offsetof(RubTaskState, postingMode) == 75);
static_assert(offsetof(RubTaskState, periodFirst) == 81 && offsetof(RubTaskState, periodLast) == 83);

constexpr int kTaskCode = 401;

// The module's one task state; the grid records point at its words.
extern RubTaskState g_taskState;

// The word at the offset as the grid records and combos address it.
template <class T>
T* StateCell(size_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(&g_taskState) + offset);
}

}  // namespace velta::ardelin
