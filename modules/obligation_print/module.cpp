// Lunofar_P: the print of financial obligations. Its record, its tables, open for its life, its
// report dictionary, and `_DornMain`, which prints the register when the report parameter record
// selects job 1.
#include "velta/module.h"

#include "obligation_register.h"
#include "obligation_tables.h"
#include "rub_variables.h"
#include "velta/abi/main_procedure.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proc.h"

VELTA_MODULE_RECORD("Lunofar_P", "РЕЕСТР ФИНАНСОВЫХ ОБЯЗАТЕЛЬСТВ, Печать", "RUB", Direct)

namespace velta::lunofar_p {
namespace {

namespace ob = obligations;

TableDescr* const g_lifetimeTables[] = {&ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_rubDTable, &ob::g_rubFkekTable,
                                        &ob::g_rubFinTable};
PIC* const g_linkedDictionaries[] = {report_print::RubDictionary(), nullptr};

int PrintJobDispatch() {
    static rt::Proxy<decl::quentar::s_GetRepCargo_> s_GetRepCargo_;
    auto* cargo = reinterpret_cast<report_print::ObligationPrintCargo*>(s_GetRepCargo_());
    rt::XEnvLink();
    if (cargo != nullptr && cargo->job == kRegisterJob) PrintRubFinRegister(*cargo);
    return rt::XEnvUnlink();
}

}  // namespace
}  // namespace velta::lunofar_p

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .lifetimeTables = velta::lunofar_p::g_lifetimeTables,
    .linkedDictionaries = velta::lunofar_p::g_linkedDictionaries,
};

int _DornMain(int, char**) {  // NOLINT(bugprone-reserved-identifier)
    return velta::lunofar_p::PrintJobDispatch();
}
