// BenchBudgetExport: the full-budget window over the module's own tables, opened without a form, and
// its export into BdjXML.
#include <chrono>
#include <memory>

#include "bench_budget_export_exports.h"
#include "budget_export.h"
#include "budget_tables.h"
#include "export_tables.h"
#include "full_bdj.h"
#include "prescan.h"
#include "velta/abi/forms.h"
#include "velta/module.h"
#include "visa_tables.h"

VELTA_MODULE_RECORD("BenchBudgetExport", "BENCH BUDGET EXPORT", "BBX", Direct)

namespace {

namespace bench_budget_export = velta::decl::bench_budget_export;
namespace bdj = velta::budget;

std::unique_ptr<bdj::CFullBdj> g_window;

int32_t CloseExport() {
    if (g_window == nullptr) return 0;
    g_window->OnEvent(velta::kEventClosing, 0);
    g_window.reset();
    return 1;
}

int32_t OpenForExport(int32_t budget, int32_t structure) {
    CloseExport();
    g_window = std::make_unique<bdj::CFullBdj>(budget, structure, "FIN\\wSelvanCObj");
    g_window->SetViewMode(bdj::ViewMode::kReadOnly);
    g_window->PrescanOptions().firstWait = std::chrono::milliseconds(0);
    g_window->PrescanOptions().round = std::chrono::milliseconds(0);
    g_window->PrescanOptions().poll = std::chrono::milliseconds(0);
    if (!g_window->BuildTree(false)) return 0;
    g_window->Tree().OpenRoot();
    g_window->OnEvent(velta::kEventBind, 0);
    g_window->OnEvent(velta::kEventOpened, 0);
    return 1;
}

int32_t Export(int32_t* key) {
    if (g_window == nullptr) return 0;
    bdj::BudgetScanRun run(g_window->BudgetId(), g_window->PeriodStart(), g_window->PeriodEnd(), g_window->Tree(),
                           g_window->Data());
    const bool done = run.Run();
    *key = static_cast<int32_t>(run.ExportKey());
    return done ? 1 : 0;
}

// The tables the window reads and writes, which the fixture fills once the module has made them.
velta::TableDescr* const g_lifetimeTables[] = {
    &bdj::g_bdjParamTable,    &bdj::g_bdjTable,        &bdj::g_bdjStrTable,        &bdj::g_bdjStrRcvTable,
    &bdj::g_bdjStrSchDTable,  &bdj::g_bdjStrSchKTable, &bdj::g_bdjPSldTable,       &bdj::g_bdjResultTable,
    &bdj::g_bdjStrSchPrTable, &bdj::g_bdjAccTable,     &bdj::g_bdjAccVdTable,      &bdj::g_bdjNstTable,
    &bdj::g_bdjRepExTable,    &bdj::g_bdjRepSmTable,   &bdj::g_bdjVisaDependTable, &bdj::g_bdjVisaMarksTable,
    &bdj::g_bdjXmlTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_budget_export::f_OpenForExport_>(OpenForExport),
    velta::ExportOf<bench_budget_export::f_Export_>(Export),
    velta::ExportOf<bench_budget_export::f_CloseExport_>(CloseExport),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
