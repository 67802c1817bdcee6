// BenchPlanFact: the plan/fact window over the module's own tables, opened without a form.
#include <memory>

#include "bench_budget_windows.h"
#include "bench_plan_fact_exports.h"
#include "plan_fact.h"
#include "velta/abi/forms.h"
#include "velta/module.h"
#include "velta/tables.h"

VELTA_MODULE_RECORD("BenchPlanFact", "BENCH PLAN FACT", "BPF", Direct)

namespace {

namespace bench_plan_fact = velta::decl::bench_plan_fact;
namespace bdj = velta::budget;

std::unique_ptr<bdj::CFullBdjPlan> g_window;

int32_t ClosePlanFact() { return velta::bench_modules::CloseWindow(g_window); }

int32_t PreparePlanFact(int32_t budget, int32_t structure) {
    ClosePlanFact();
    g_window = std::make_unique<bdj::CFullBdjPlan>(budget, structure, velta::bench_modules::kWindowObject);
    return g_window->OnEvent(velta::kEventBind, 0) == 0 ? 1 : 0;
}

int32_t OpenPlanFact(int64_t* planTotal, int64_t* rows) {
    if (g_window == nullptr) return 0;
    g_window->Open(1);
    *planTotal = 0;
    for (const auto& [id, column] : g_window->Columns())
        if (column.kind == bdj::CFullBdjPlan::kPlan && column.start.GetDateNum() != 0)
            *planTotal += g_window->Total(id);
    velta::TableDescr* base = g_window->Grid().Base();
    *rows = base != nullptr ? velta::rt::YRecCount(base) : 0;
    return base != nullptr ? 1 : 0;
}

const auto g_lifetimeTables = velta::bench_modules::WindowTables();

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_plan_fact::f_PreparePlanFact_>(PreparePlanFact),
    velta::ExportOf<bench_plan_fact::f_OpenPlanFact_>(OpenPlanFact),
    velta::ExportOf<bench_plan_fact::f_ClosePlanFact_>(ClosePlanFact),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
