// BenchBudgetRegister: the budget register's grid over the module's own tables.
#include <optional>

#include "bench_budget_register_exports.h"
#include "budget_tables.h"
#include "register_variables.h"
#include "register_window.h"
#include "velta/module.h"

VELTA_MODULE_RECORD("BenchBudgetRegister", "BENCH BUDGET REGISTER", "BBR", Direct)

namespace {

namespace bench_budget_register = velta::decl::bench_budget_register;
namespace bdj = velta::budget;

// The register kept from one refresh to the next, as a window keeps its grid.
class BenchRegister final : public bdj::CSelvanCWindow {
public:
    BenchRegister() : CSelvanCWindow("FIN\\wSelvanC") {}
};
std::optional<BenchRegister> g_register;

int32_t RefreshGrid(int32_t journal, int32_t structure, int32_t budget) {
    if (!g_register) g_register.emplace();
    bdj::g_register.journal = journal;
    bdj::g_register.structure = structure;
    if (!g_register->RunGrid(bdj::CSelvanCWindow::kAllBudgets)) return 0;
    return g_register->SeekBudget(budget) ? 1 : 0;
}

int32_t ReleaseGrid() {
    g_register.reset();
    return 1;
}

const char* GridText() { return bdj::CSelvanCWindow::GridText(bdj::CSelvanCWindow::kAllBudgets); }

// The register's tables, which the benchmark fills once the module has made them.
velta::TableDescr* const g_lifetimeTables[] = {&bdj::g_bdjTable, &bdj::g_bdjStrTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_budget_register::f_RefreshGrid_>(RefreshGrid),
    velta::ExportOf<bench_budget_register::f_ReleaseGrid_>(ReleaseGrid),
    velta::ExportOf<bench_budget_register::f_GridText_>(GridText),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_lifetimeTables};
