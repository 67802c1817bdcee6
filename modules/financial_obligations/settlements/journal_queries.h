// The journal's three query objects: made and prepared, the two aggregates run and indexed on
// index 2 (balances by counterparty, currency and kind; days by counterparty and day), destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "velta/query.h"

namespace velta::brasko {

struct BalanceRow {        // JrnAcnDt
    int32_t counterparty;  // AccPlt_RcdCnt
    uint8_t currency;      // AccPlt_Val
    uint8_t kind;          // AccPlt_TpVal
    int64_t opening;       // AccPlt_SmBalIn
};
extern BalanceRow g_balanceRow;

struct DayRow {            // JrnAcnCD
    int32_t counterparty;  // AccPlt_RcdCnt
    uint8_t currency;      // AccPlt_Val
    uint8_t kind;          // AccPlt_TpVal
    uint16_t day;          // AccPlt_Day
    int64_t incoming;      // AccPlt_SmI
    int64_t outgoing;      // AccPlt_SmO
    int64_t shipped;       // AccPlt_SmDSel
    int64_t paid;          // AccPlt_SmDInc
};
extern DayRow g_dayRow;

using JournalQuery = std::unique_ptr<rt::TSimpleQuery>;

// Each is null when its statement did not prepare (the query layer reported why).
JournalQuery MakeJrnCntSQL();
JournalQuery MakeJrnAcnDtSQL();
JournalQuery MakeJrnAcnCDSQL();

// Runs the statement and puts its data set on index 2; 1 when it ran.
int OpenJrnAcnDt(rt::TSimpleQuery& query);
int OpenJrnAcnCD(rt::TSimpleQuery& query);

// Closes and destroys the query, if any.
void DeleteJrnQuery(JournalQuery& query);

}  // namespace velta::brasko
