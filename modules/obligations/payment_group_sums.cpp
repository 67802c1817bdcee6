/*
 * Runs the five statements in a fixed order, article and card sums first, then stale, orphan and
 * duplicate rows, all bound to the same payment number.
 */
#include "payment_group_sums.h"

#include "named_query.h"
#include "table_definition.h"

namespace velta::obligations {

void UpdRfoSm(const PaymentGroupStatements& statements, int32_t payment) {
    // Static because the field, built once, points at it; each call must therefore store its
    // payment here before a query runs.
    static int32_t limit;
    static MeroFD limitField = StoredField("tBnkrRcd", nullptr, &limit, 0x52);
    limit = payment;
    struct Step {
        const Statement& statement;
        rt::StatementUse use;
    };
    constexpr rt::StatementUse kChanges = rt::StatementUse::kChangesRows;
    constexpr rt::StatementUse kReads = rt::StatementUse::kReadsRows;
    const Step steps[] = {{statements.articleSums, kChanges},
                          {statements.cardSums, kReads},
                          {statements.staleCards, kReads},
                          {statements.orphanAnalytics, kReads},
                          {statements.duplicates, kChanges}};
    for (const Step& step : steps) {
        // Built per step, so each query is closed before the next one starts.
        NamedQuery query(step.statement, {&limitField}, {});
        query.Run(step.use);  // a failure is reported; the next step still runs
    }
}

}  // namespace velta::obligations
