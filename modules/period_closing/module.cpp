// Gostrel: the closer of the obligations register. Its record, its tables, open for its life, and
// `_DornMain`, which links and unlinks its arena.
#include "velta/module.h"

#include "closing_arena.h"
#include "obligation_tables.h"
#include "velta/abi/main_procedure.h"

VELTA_MODULE_RECORD("Gostrel", "РЕЕСТР ОБЯЗАТЕЛЬСТВ, Закрытие периода", "RUB", Direct)

namespace velta::gostrel {
namespace {

namespace ob = obligations;

TableDescr* const g_lifetimeTables[] = {&ob::g_rubDTable,      &ob::g_rubRecTable,  &ob::g_rubKekvTable,
                                        &ob::g_rubFinTable,    &ob::g_rfoGrpTable,  &ob::g_rfoGrpITable,
                                        &ob::g_rfoGrpIShTable, &ob::g_rubFkekTable, &ob::g_finAnlTable};

}  // namespace
}  // namespace velta::gostrel

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .lifetimeTables = velta::gostrel::g_lifetimeTables,
    .linkAtStartup = true,
};

int _DornMain(int argc, char** argv) {  // NOLINT(bugprone-reserved-identifier)
    return velta::gostrel::DornMain(argc, argv);
}
