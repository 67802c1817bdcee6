// BenchBudgetWindow: the full-budget window over the module's own tables, opened without a form.
#include <memory>

#include "bench_budget_window_exports.h"
#include "bench_budget_windows.h"
#include "full_bdj.h"
#include "velta/abi/forms.h"
#include "velta/module.h"

// Splits the life of a budget window into three calls, which keeps the making of the window apart
// from its opening. PrepareWindow builds and binds it, OpenWindow sends the opening event and adds
// up the plan columns, and CloseWindow ends it. They share g_window, so OpenWindow answers 0 until
// a prepare has succeeded.
VELTA_MODULE_RECORD("BenchBudgetWindow", "BENCH BUDGET WINDOW", "BBW", Direct)

namespace {

namespace bench_budget_window = velta::decl::bench_budget_window;
namespace bdj = velta::budget;

std::unique_ptr<bdj::CFullBdj> g_window;

int32_t CloseWindow() { return velta::bench_modules::CloseWindow(g_window); }

int32_t PrepareWindow(int32_t budget, int32_t structure) {
    CloseWindow();
    g_window = velta::bench_modules::ReadyFullBudget(budget, structure);
    return g_window != nullptr ? 1 : 0;
}

int32_t OpenWindow(int64_t* planTotal) {
    if (g_window == nullptr) return 0;
    g_window->OnEvent(velta::kEventOpened, 0);
    bdj::TBdjData& data = g_window->Data();
    *planTotal = 0;
    // ColIdEnd itself is not read. With plan columns of 100 and 250 and another column of 90, the
    // total is 350.
    for (uint32_t column = bdj::TBdjData::kFirstColumnId; column < data.ColIdEnd(); ++column)
        if (data.IsPlanColumn(column)) *planTotal += data.GetSum2(column, 0);
    return 1;
}

const auto g_lifetimeTables = velta::bench_modules::WindowTables();

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_budget_window::f_PrepareWindow_>(PrepareWindow),
    velta::ExportOf<bench_budget_window::f_OpenWindow_>(OpenWindow),
    velta::ExportOf<bench_budget_window::f_CloseWindow_>(CloseWindow),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
