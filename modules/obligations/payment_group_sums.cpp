#include "payment_group_sums.h"

#include "named_query.h"
#include "table_definition.h"

namespace velta::obligations {

void UpdRfoSm(const PaymentGroupStatements& statements, int32_t payment) {
    static int32_t limit;
    static MeroFD limitField = StoredField("tBnkrRcd", nullptr, &limit, 0x52);
    limit = payment;
    struct Step {
        const Statement& statement;
        uint8_t flags;
    };
    const Step steps[] = {{statements.articleSums, 0},
                          {statements.cardSums, 1},
                          {statements.staleCards, 1},
                          {statements.orphanAnalytics, 1},
                          {statements.duplicates, 0}};
    for (const Step& step : steps) {
        NamedQuery query(step.statement, {&limitField}, {});
        query.Run(step.flags, step.flags);  // a failure is reported; the next step still runs
    }
}

}  // namespace velta::obligations
