/*
 * Defines the statements of the sum checks by name and lists them in a table that a null entry
 * ends. A new statement needs both its definition and a table row under the same corpus name.
 */
#include "checks_statements.h"

#include "Tervane_statements.h"

namespace velta::estimates::sql {

const Statement kMainAnnualEstimates = Named("qGetYKshRcd");
const Statement kMainMonthlyEstimates = Named("qGetMKshRcd");
const Statement kMonthTotals = Named("qGetMKshISum");
const Statement kInsertRowTotal = Named("qInsISum");
const Statement kUnequalRowTotals = Named("qGetMSum");
// The second name is the one the table below lists, which keeps this statement apart from others
// that share the name qGetKshRcd.
const Statement kMainEstimates = Under("qGetKshRcd", "qGetKshRcdMain");
const Statement kUpperLevelSums = Under("qGetUpLvlSums", "qGetUpLvlSumsByCode");
const Statement kOwnLevelSums = Named("qGetDetSums");

// Statements made with Under appear by their second name, as qGetUpLvlSumsByCode does.
const CorpusEntry kChecksAll[] = {{"qGetYKshRcd", &kMainAnnualEstimates},
                                  {"qGetMKshRcd", &kMainMonthlyEstimates},
                                  {"qGetMKshISum", &kMonthTotals},
                                  {"qInsISum", &kInsertRowTotal},
                                  {"qGetMSum", &kUnequalRowTotals},
                                  {"qGetKshRcdMain", &kMainEstimates},
                                  {"qGetUpLvlSumsByCode", &kUpperLevelSums},
                                  {"qGetDetSums", &kOwnLevelSums},
                                  {nullptr, nullptr}};

}  // namespace velta::estimates::sql
