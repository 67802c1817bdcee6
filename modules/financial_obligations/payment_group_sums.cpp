/*
 * Runs five statements one after another for the same payment; UpdRfoSm returns nothing, so the
 * caller is not told whether they succeeded.
 */
#include "payment_group_sums.h"

#include "named_query.h"
#include "table_definition.h"

namespace velta::brasko {

void UpdRfoSm(int32_t payment) {
    // Static, because the field built once below keeps pointing at it; each call sets it anew.
    static int32_t limit;
    static MeroFD limitField = obligations::StoredField("tBnkrRcd", nullptr, &limit, 0x52);
    limit = payment;
    struct Step {
        const sql::Statement& statement;
        uint8_t flags;
    };
    const Step steps[] = {{sql::kGroupArticleSums, 0}, {sql::kGroupCardSums, 1}, {sql::kStaleCardGroups, 1},
                          {sql::kOrphanAnalytics, 1},  {sql::kDuplicateGroups, 0}};
    for (const Step& step : steps) {
        NamedQuery query(step.statement, {&limitField}, {});
        query.Run(step.flags, step.flags);  // a failure is reported; the next step still runs
    }
}

}  // namespace velta::brasko
