// SetJrnParams: the journal's parameter fields from a build's arguments, the first accounting
// period and the server date.
#pragma once

#include <cstdint>

#include "journal_sql.h"

namespace velta::brasko {

struct JournalRequest {
    int32_t counterparty;   // 0 all
    const char* groupCode;  // null or empty: all
    uint16_t start;         // 0: the first accounting period
    uint16_t end;           // 0: the server date
    int32_t region;
    int32_t agent;
    uint8_t paymentKind;
    uint8_t currency;
};

// The first accounting period (BRISEL f_GetFirstPeriodAll_ of kind 6).
uint16_t FirstAccountingPeriod();

// Fills the parameter fields; the first period is the caller's.
void SetJrnParams(const JournalRequest& request, uint16_t firstPeriod);

// The statements' form for the parameters last set: with the group filter when a group code was
// given (an unknown code then keeps no counterparty), multi-site as the system information says.
JournalVariant CurrentVariant();

}  // namespace velta::brasko
