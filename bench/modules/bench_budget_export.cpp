// BenchBudgetExport: the full-budget window over the module's own tables, opened without a form, and
// its export into BdjXML.
#include <memory>

#include "bench_budget_export_exports.h"
#include "bench_budget_windows.h"
#include "budget_export.h"
#include "export_tables.h"
#include "full_bdj.h"
#include "velta/abi/forms.h"
#include "velta/module.h"

// Opens a budget window, runs the scan over it and hands back the key of the export. The window in
// g_window is the state between calls: OpenForExport replaces it, Export reads its budget, period,
// tree and data, and CloseExport ends it. Export therefore needs a successful open before it.
VELTA_MODULE_RECORD("BenchBudgetExport", "BENCH BUDGET EXPORT", "BBX", Direct)

namespace {

namespace bench_budget_export = velta::decl::bench_budget_export;
namespace bdj = velta::budget;

std::unique_ptr<bdj::CFullBdj> g_window;

int32_t CloseExport() { return velta::bench_modules::CloseWindow(g_window); }

int32_t OpenForExport(int32_t budget, int32_t structure) {
    // The earlier window is closed first, so after a failed open none is left.
    CloseExport();
    g_window = velta::bench_modules::ReadyFullBudget(budget, structure);
    if (g_window == nullptr) return 0;
    g_window->OnEvent(velta::kEventOpened, 0);
    return 1;
}

int32_t Export(int32_t* key) {
    if (g_window == nullptr) return 0;
    bdj::BudgetScanRun run(g_window->BudgetId(), g_window->PeriodStart(), g_window->PeriodEnd(), g_window->Tree(),
                           g_window->Data());
    // The key is read after the run and stored even when the run fails, so callers must go by the
    // answer.
    const bool done = run.Run();
    *key = static_cast<int32_t>(run.ExportKey());
    return done ? 1 : 0;
}

// The window's tables and the export's.
const auto g_lifetimeTables = velta::bench_modules::WindowTables(&bdj::g_bdjXmlTable);

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_budget_export::f_OpenForExport_>(OpenForExport),
    velta::ExportOf<bench_budget_export::f_Export_>(Export),
    velta::ExportOf<bench_budget_export::f_CloseExport_>(CloseExport),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
