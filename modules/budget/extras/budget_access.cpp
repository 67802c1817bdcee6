/*
 * Turns per-user access rows into numbered filter views inside a single transaction.
 * ConvertBdjAccess first looks for existing views, then reads the access rows into memory, and
 * Convert writes a view and a setting for each new (budget, user) pair before it points the access
 * rows at their view. Statement parameters are descriptors bound to local variables, so assigning
 * a variable sets the parameter for the next statement.
 */
#include "budget_access.h"

#include <map>
#include <utility>
#include <vector>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "import_hooks.h"
#include "named_query.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

constexpr obligations::Statement kViewCount = sql::Named("qBdjAccVdCount");
constexpr obligations::Statement kNextView = sql::Named("qBdjAccVdNext");
constexpr obligations::Statement kAccessRows = sql::Named("qBdjAccRows");
constexpr obligations::Statement kInsertView = sql::Named("qBdjAccVdIns");
constexpr obligations::Statement kInsertSetting = sql::Named("qBdjNstIns");
constexpr obligations::Statement kSetView = sql::Named("qBdjAccSetView");

int32_t Count(const obligations::Statement& statement) {
    int32_t count = 0;
    MeroFD field = DataField("nCount", &count, kTypeInt32);
    obligations::NamedQuery query(statement, {}, {&field});
    return query.Run() && query.Next() ? count : 0;
}

struct AccessRow {
    int32_t rcd;
    int32_t budget;
    int32_t user;
};

// The three fields share one row buffer that each Next() overwrites, so every row is copied out.
// The query ends with this function, before Convert starts to update the rows it read.
std::vector<AccessRow> AccessRows() {
    AccessRow row{};
    MeroFD fields[] = {DataField("BdjAcc_Rcd", &row.rcd, kTypeInt32),
                       DataField("BdjAcc_BdjRcd", &row.budget, kTypeInt32),
                       DataField("BdjAcc_Usr", &row.user, kTypeInt32)};
    std::vector<AccessRow> rows;
    obligations::NamedQuery query(kAccessRows, {}, {&fields[0], &fields[1], &fields[2]});
    if (query.Run())
        while (query.Next()) rows.push_back(row);
    return rows;
}

bool Convert(const std::vector<AccessRow>& rows) {
    int32_t view = Count(kNextView);
    int32_t budget = 0;
    int32_t user = 0;
    int32_t rcd = 0;
    MeroFD viewField = DataField("BdjAccVd_Rcd", &view, kTypeInt32);
    MeroFD budgetField = DataField("Bdj_Rcd", &budget, kTypeInt32);
    MeroFD userField = DataField("BdjNst_Usr", &user, kTypeInt32);
    MeroFD rcdField = DataField("BdjAcc_Rcd", &rcd, kTypeInt32);
    // The span only looks at the caller's braced list, which lives until the call returns; it must
    // not be kept longer.
    const auto run = [](const obligations::Statement& statement, std::initializer_list<MeroFD*> params) {
        return obligations::RunKept(statement, std::span<MeroFD* const>(params.begin(), params.size()), {});
    };
    std::map<std::pair<int32_t, int32_t>, int32_t> views;
    for (const AccessRow& row : rows) {
        budget = row.budget;
        user = row.user;
        // Keeps the number a pair already has. With 5 as the next number, the pairs (1,10),
        // (1,11), (1,10) get 5, 6 and 5, and the third row inserts nothing.
        const auto [at, fresh] = views.try_emplace({budget, user}, view);
        if (fresh) {
            if (!run(kInsertView, {&viewField, &budgetField, &userField}) ||
                !run(kInsertSetting, {&userField, &viewField, &budgetField}))
                return false;
            // Moves on only after both inserts, because viewField reads this variable when they
            // run.
            ++view;
        }
        // The access row needs the pair's own number, while view already holds the next free one;
        // hence a second variable and a second field of the same name.
        int32_t given = at->second;
        MeroFD givenField = DataField("BdjAccVd_Rcd", &given, kTypeInt32);
        rcd = row.rcd;
        if (!run(kSetView, {&givenField, &rcdField})) return false;
    }
    return true;
}

}  // namespace

bool ConvertBdjAccess() {
    rt::TableTransaction transaction(&g_bdjAccTable);
    if (!transaction.IsOpen()) {
        obligations::TellNotSaved();
        return false;
    }
    // Existing views mean the conversion was done before; this keeps a second run from making them
    // again. Nothing has been written at this point, so there is nothing to commit.
    if (Count(kViewCount) != 0) return true;
    const std::vector<AccessRow> rows = AccessRows();
    if (rows.empty()) return true;
    // Only a commit that answers 1 counts as converted; any other answer is told to the user like
    // a failed statement.
    if (Convert(rows) && transaction.Commit() == 1) return true;
    obligations::TellNotSaved();
    return false;
}

}  // namespace velta::budget
