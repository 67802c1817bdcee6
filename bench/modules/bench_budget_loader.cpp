// BenchBudgetLoader: the budget module's data cache and loaders over the module's own tables.
#include "bench_budget_loader_exports.h"
#include "budget_tables.h"
#include "data_loader.h"
#include "velta/module.h"

VELTA_MODULE_RECORD("BenchBudgetLoader", "BENCH BUDGET LOADER", "BBL", Direct)

namespace {

namespace bench_budget_loader = velta::decl::bench_budget_loader;
namespace bdj = velta::budget;

int32_t LoadBudget(int32_t budget, int64_t* facts, int64_t* total) {
    bdj::BudgetDataLoader loader(budget);
    if (!loader.BdjRead()) return 0;
    const int32_t loaded = loader.LoadAll() ? 1 : 0;
    *facts = 0;
    *total = 0;
    const auto [begin, end] = loader.FactRange(0);
    for (auto entry = begin; entry != end; ++entry) {
        ++*facts;
        *total += entry->second.amount;
    }
    return loaded;
}

// The budget's tables, which the fixture writes once the module has made them.
velta::TableDescr* const g_lifetimeTables[] = {
    &bdj::g_bdjTable,        &bdj::g_bdjStrTable,      &bdj::g_bdjStrRcvTable, &bdj::g_bdjStrSchDTable,
    &bdj::g_bdjStrSchKTable, &bdj::g_bdjStrSchPrTable, &bdj::g_bdjParamTable,  &bdj::g_bdjPSldTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_budget_loader::f_LoadBudget_>(LoadBudget),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
