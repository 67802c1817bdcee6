// The named SQL statements of the consistency checks of estimate sums; their texts are those of
// resources/sql/Tervane.tsv, compiled in.
#pragma once

#include "statements.h"

namespace velta::estimates::sql {

extern const Statement kMainAnnualEstimates;   // qGetYKshRcd
extern const Statement kMainMonthlyEstimates;  // qGetMKshRcd
extern const Statement kMonthTotals;           // qGetMKshISum
extern const Statement kInsertRowTotal;        // qInsISum
extern const Statement kUnequalRowTotals;      // qGetMSum
extern const Statement kMainEstimates;         // qGetKshRcd of check 11
extern const Statement kUpperLevelSums;        // qGetUpLvlSums
extern const Statement kOwnLevelSums;          // qGetDetSums

// Every statement above under its corpus name, ending with a null statement.
extern const CorpusEntry kChecksAll[];

}  // namespace velta::estimates::sql
