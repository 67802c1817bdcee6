// Ardelin's dictionaries: the document settings ("_RUBRU"), the register's working fields
// ("_RUB"), the export variables ("_RUB_EXP") and sums ("_FIN_RST"), and the procedure
// dictionaries of the report language, the same tables the obligation modules bind.
#include "dictionaries.h"

#include "export_fields.h"
#include "register_fields.h"
#include "script_bindings/module_fields.h"
#include "script_bindings/tables.h"
#include "script_procedures.h"
#include "velta/dictionaries.h"

namespace velta::ardelin {
namespace {

namespace bindings = brasko::bindings;
using rt::Dictionary;

Dictionary g_rubRu("_RUBRU", SettingEntries());
Dictionary g_rub("_RUB", RegisterFieldEntries());
Dictionary g_rubExp("_RUB_EXP", ExportFieldEntries());
Dictionary g_sklClFn("_SKLCLFN", bindings::DictionaryEntries(bindings::NomenclatureBindings()));
Dictionary g_rubFun("_RUB_FUN", obligations::RubFunEntries());
Dictionary g_accPlFn("_ACCPLFN", bindings::DictionaryEntries(bindings::SettlementAccountBindings()));
Dictionary g_dogBud("_DOG_BUD", bindings::DictionaryEntries(bindings::ContractBindings()));
Dictionary g_finEnt("_FIN_ENT",
                    bindings::DictionaryEntries(bindings::FinancingBindings(), bindings::FinancingFields()));
Dictionary g_sklGrCl("_SKLGRCL", bindings::DictionaryEntries(bindings::NomenclatureGroupBindings()));
Dictionary g_flowP5("_FLOW_P5",
                    bindings::DictionaryEntries(bindings::MoneyFlowBindings(), bindings::MoneyFlowFields()));
Dictionary g_stAnl("_ST_ANL", bindings::DictionaryEntries(bindings::AnalyticCardBindings()));
Dictionary g_finRst("_FIN_RST", SumFieldEntries());

}  // namespace

PIC* const g_linkedDictionaries[] = {
    g_rubRu.Chain(),   g_rub.Chain(),    g_rubExp.Chain(), g_sklClFn.Chain(), g_rubFun.Chain(),
    g_accPlFn.Chain(), g_dogBud.Chain(), g_finEnt.Chain(), g_sklGrCl.Chain(), g_flowP5.Chain(),
    g_stAnl.Chain(),   g_finRst.Chain(), nullptr};

}  // namespace velta::ardelin
