// BenchPlanFact: the plan/fact window over the module's own tables, opened without a form.
#include <memory>

#include "bench_plan_fact_exports.h"
#include "budget_tables.h"
#include "plan_fact.h"
#include "velta/abi/forms.h"
#include "velta/module.h"
#include "velta/tables.h"
#include "visa_tables.h"

// Takes a plan/fact window through its life in three calls that share g_window. PreparePlanFact
// makes it and binds its header, OpenPlanFact opens it and reports the plan total and the row
// count, and ClosePlanFact ends it. Preparing again closes the earlier window first.
VELTA_MODULE_RECORD("BenchPlanFact", "BENCH PLAN FACT", "BPF", Direct)

namespace {

namespace bench_plan_fact = velta::decl::bench_plan_fact;
namespace bdj = velta::budget;

std::unique_ptr<bdj::CFullBdjPlan> g_window;

int32_t ClosePlanFact() {
    if (g_window == nullptr) return 0;
    // The event goes out while the window still exists; the reset then destroys it.
    g_window->OnEvent(velta::kEventClosing, 0);
    g_window.reset();
    return 1;
}

int32_t PreparePlanFact(int32_t budget, int32_t structure) {
    ClosePlanFact();
    g_window = std::make_unique<bdj::CFullBdjPlan>(budget, structure, "FIN\\wSelvanCObj");
    // The window stays in g_window even when the event answers something other than 0, so only the
    // answer tells whether the binding worked.
    return g_window->OnEvent(velta::kEventBind, 0) == 0 ? 1 : 0;
}

int32_t OpenPlanFact(int64_t* planTotal, int64_t* rows) {
    if (g_window == nullptr) return 0;
    g_window->Open(1);
    *planTotal = 0;
    // Plan columns without a start date are left out: dated columns of 100 and 250 beside an
    // undated 350 give 350, not 700.
    for (const auto& [id, column] : g_window->Columns())
        if (column.kind == bdj::CFullBdjPlan::kPlan && column.start.GetDateNum() != 0)
            *planTotal += g_window->Total(id);
    // Without a base the answer is 0 and the row count 0, though the plan total is already stored.
    velta::TableDescr* base = g_window->Grid().Base();
    *rows = base != nullptr ? velta::rt::YRecCount(base) : 0;
    return base != nullptr ? 1 : 0;
}

// The tables the window reads and writes, which the fixture fills once the module has made them.
velta::TableDescr* const g_lifetimeTables[] = {
    &bdj::g_bdjParamTable,    &bdj::g_bdjTable,        &bdj::g_bdjStrTable,        &bdj::g_bdjStrRcvTable,
    &bdj::g_bdjStrSchDTable,  &bdj::g_bdjStrSchKTable, &bdj::g_bdjPSldTable,       &bdj::g_bdjResultTable,
    &bdj::g_bdjStrSchPrTable, &bdj::g_bdjAccTable,     &bdj::g_bdjAccVdTable,      &bdj::g_bdjNstTable,
    &bdj::g_bdjRepExTable,    &bdj::g_bdjRepSmTable,   &bdj::g_bdjVisaDependTable, &bdj::g_bdjVisaMarksTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_plan_fact::f_PreparePlanFact_>(PreparePlanFact),
    velta::ExportOf<bench_plan_fact::f_OpenPlanFact_>(OpenPlanFact),
    velta::ExportOf<bench_plan_fact::f_ClosePlanFact_>(ClosePlanFact),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
