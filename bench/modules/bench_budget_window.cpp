// BenchBudgetWindow: the full-budget window over the module's own tables, opened without a form.
#include <chrono>
#include <memory>

#include "bench_budget_window_exports.h"
#include "budget_tables.h"
#include "full_bdj.h"
#include "prescan.h"
#include "velta/abi/forms.h"
#include "velta/module.h"
#include "visa_tables.h"

VELTA_MODULE_RECORD("BenchBudgetWindow", "BENCH BUDGET WINDOW", "BBW", Direct)

namespace {

namespace bench_budget_window = velta::decl::bench_budget_window;
namespace bdj = velta::budget;

std::unique_ptr<bdj::CFullBdj> g_window;

int32_t CloseWindow() {
    if (g_window == nullptr) return 0;
    g_window->OnEvent(velta::kEventClosing, 0);
    g_window.reset();
    return 1;
}

int32_t PrepareWindow(int32_t budget, int32_t structure) {
    CloseWindow();
    g_window = std::make_unique<bdj::CFullBdj>(budget, structure, "FIN\\wSelvanCObj");
    g_window->SetViewMode(bdj::ViewMode::kReadOnly);
    g_window->PrescanOptions().firstWait = std::chrono::milliseconds(0);
    g_window->PrescanOptions().round = std::chrono::milliseconds(0);
    g_window->PrescanOptions().poll = std::chrono::milliseconds(0);
    if (!g_window->BuildTree(false)) return 0;
    g_window->Tree().OpenRoot();
    // The form binds its header first, which gives the window its period.
    g_window->OnEvent(velta::kEventBind, 0);
    return 1;
}

int32_t OpenWindow(int64_t* planTotal) {
    if (g_window == nullptr) return 0;
    g_window->OnEvent(velta::kEventOpened, 0);
    bdj::TBdjData& data = g_window->Data();
    *planTotal = 0;
    for (uint32_t column = bdj::TBdjData::kFirstColumnId; column < data.ColIdEnd(); ++column)
        if (data.IsPlanColumn(column)) *planTotal += data.GetSum2(column, 0);
    return 1;
}

// The tables the window reads and writes, which the fixture fills once the module has made them.
velta::TableDescr* const g_lifetimeTables[] = {
    &bdj::g_bdjParamTable,    &bdj::g_bdjTable,        &bdj::g_bdjStrTable,        &bdj::g_bdjStrRcvTable,
    &bdj::g_bdjStrSchDTable,  &bdj::g_bdjStrSchKTable, &bdj::g_bdjPSldTable,       &bdj::g_bdjResultTable,
    &bdj::g_bdjStrSchPrTable, &bdj::g_bdjAccTable,     &bdj::g_bdjAccVdTable,      &bdj::g_bdjNstTable,
    &bdj::g_bdjRepExTable,    &bdj::g_bdjRepSmTable,   &bdj::g_bdjVisaDependTable, &bdj::g_bdjVisaMarksTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_budget_window::f_PrepareWindow_>(PrepareWindow),
    velta::ExportOf<bench_budget_window::f_OpenWindow_>(OpenWindow),
    velta::ExportOf<bench_budget_window::f_CloseWindow_>(CloseWindow),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
