// Ardelin_P: the print of legal commitments. Its record, its tables, open for its life, its report
// dictionary, and `_DornMain`, which runs the job the report parameter record selects.
#include "velta/module.h"

#include "obligation_tables.h"
#include "print_jobs.h"
#include "rub_variables.h"
#include "velta/abi/main_procedure.h"

VELTA_MODULE_RECORD("Ardelin_P", "РЕЕСТР ЮРИДИЧЕСКИХ ОБЯЗАТЕЛЬСТВ, Печать", "RUB", Direct)

namespace velta::ardelin_p {
namespace {

namespace ob = obligations;

TableDescr* const g_lifetimeTables[] = {&ob::g_rubRecTable, &ob::g_rubDTable, &ob::g_rubKekvTable};
PIC* const g_linkedDictionaries[] = {report_print::RubDictionary(), nullptr};

}  // namespace
}  // namespace velta::ardelin_p

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .lifetimeTables = velta::ardelin_p::g_lifetimeTables,
    .linkedDictionaries = velta::ardelin_p::g_linkedDictionaries,
};

int _DornMain(int, char**) {  // NOLINT(bugprone-reserved-identifier)
    return velta::ardelin_p::PrintJobDispatch();
}
