// Dobrant: the register of financial flows. Its record (no export list, no StartVelta: the host
// reaches it only through `_DornMain`), its nine tables, start-up and shut-down steps.
#include "velta/module.h"

#include "analytics_context.h"
#include "dictionaries.h"
#include "flow_register.h"
#include "flow_tables.h"
#include "host_modules.h"
#include "obligation_tables.h"
#include "velta/abi/main_procedure.h"
#include "velta/abi/procs/brisel.h"
#include "velta/dictionaries.h"
#include "velta/proxies.h"

VELTA_MODULE_RECORD("Dobrant", "Бухгалтерский учет в ДС", "FIN", Cell)

namespace velta::dobrant {
namespace {

namespace ob = obligations;
namespace br = decl::brisel;

TableDescr* const g_lifetimeTables[] = {&g_finFlowTable,   &g_flowPayTable,     &ob::g_accPltTable,
                                        &g_avnFlwTable,    &g_finRTrTable,      &g_finRTrWTable,
                                        &ob::g_ptnRkTable, &ob::g_bnkDocRTable, &ob::g_rubRecTable};

// The user-field sets of the flows and counterparties, and of three documents known by name.
constexpr const char* kNamedDataSets[] = {"BnkDocR", "RubRec", "CashDocR", "AvnR"};

rt::ConstructorProxy<br::s_UF_GenerateFD_, rt::CountAt::Before> s_UF_GenerateFD_;
rt::DestructorProxy<br::s_UF_DestroyFD_, br::s_UF_GenerateFD_, rt::CountAt::Before> s_UF_DestroyFD_;

void Init() {
    f_InitXAnl();
    rt::XLinkPicList(g_firstDictionaries);
    s_UF_GenerateFD_(&g_finFlowTable, nullptr, 0);
    for (const char* name : kNamedDataSets) s_UF_GenerateFD_(nullptr, name, 0);
    s_UF_GenerateFD_(&ob::g_ptnRkTable, nullptr, 0);
    rt::XLinkPicList(g_laterDictionaries);
}

void Term() {
    for (const char* name : kNamedDataSets) s_UF_DestroyFD_(nullptr, name);
    s_UF_DestroyFD_(&g_finFlowTable, nullptr);
    s_UF_DestroyFD_(&ob::g_ptnRkTable, nullptr);
}

}  // namespace
}  // namespace velta::dobrant

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .lifetimeTables = velta::dobrant::g_lifetimeTables,
    .init = velta::dobrant::Init,
    .term = velta::dobrant::Term,
    .beforeClose = velta::dobrant::f_TermXAnl,
};

// The host's entry of the register; the arguments are not read.
int _DornMain(int, char**) {  // NOLINT(bugprone-reserved-identifier)
    velta::rt::XEnvLink();
    velta::dobrant::WithHostModules(velta::dobrant::RunFlowRegister);
    return velta::rt::XEnvUnlink();
}
