// Deleting an item row on the server and from the level table.
#include "Quilmar_statements.h"
#include "anl_fields.h"
#include "card_engine.h"
#include "velta/query.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr obligations::Statement kDeleteItem = sql::Named("pErQ");

}  // namespace

void CAnlCrdSimply::Delete(uint64_t rcd, uint8_t level) {
    AnlFields fields;
    rt::TSimpleQuery query;
    query.Params().Add(fields.cXAnl_Rcd.GetFD());
    SetSum(fields.cXAnl_Rcd, static_cast<int64_t>(rcd));
    // The query layer has told the user why a delete failed; the item is still on the server then.
    if (query.Prepare(kDeleteItem.name, kDeleteItem.text, 0) == 0 || query.Execute(rt::StatementUse::kChangesRows) == 0)
        return;
    LevelMap& levels = LevelInfo();
    const auto found = levels.find(level);
    if (found != levels.end()) found->second.erase(rcd);
}

}  // namespace velta::budget::analytic_cards
