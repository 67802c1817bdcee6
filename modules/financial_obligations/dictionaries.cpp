// Brasko's dictionaries. "_RUB_BAS" carries the obligation tables with their fields, the
// module's named fields and the document settings, "_BAN_BAS" the bank-document register; the
// fourteen procedure dictionaries make other modules' procedures callable from the script
// language ("_RUB_FUN" is the obligations library's shared table).
#include "dictionaries.h"

#include <vector>

#include "analytics_tables.h"
#include "bank_list.h"
#include "card_fields.h"
#include "dictionary_entries.h"
#include "journal_dictionaries.h"
#include "journal_preset.h"
#include "module_settings.h"
#include "named_fields.h"
#include "obligation_tables.h"
#include "payment_purpose.h"
#include "postings_editor.h"
#include "script_bindings/module_fields.h"
#include "script_bindings/tables.h"
#include "script_procedures.h"
#include "velta/dictionaries.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

using ob::TablesWithFields;
using rt::Dictionary;

// Collects tables with their fields first, then single fields from other units. It holds pointers
// only, so whatever it names must live as long as the dictionary. It runs during static
// initialisation, whose order between source files the language leaves open, so a source added
// here must be usable before its own file's dynamic initialisation.
std::vector<FdHead*> RubBasEntries() {
    std::vector<FdHead*> entries =
        TablesWithFields({&ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_rubFkekTable, &ob::g_rubFinTable,
                          &ob::g_tRubFkekTable, &ob::g_tmKekvTable, &ob::g_rfoGrpTable, &ob::g_fDocSPayTable,
                          &ob::g_finAnlTable, &ob::g_tFinAnlTable, &ob::g_prdDocUsrTable});
    for (size_t i = 0; i < kNamedFieldCount; ++i) entries.push_back(g_namedFields[i]);
    // The reference is needed: with a copy, the address of a loop variable would enter the
    // dictionary in place of the field's own.
    for (MeroFD& field : CardFields()) entries.push_back(&field);
    for (MeroFD* field : BankPageFields()) entries.push_back(field);
    entries.push_back(PurposeTextField());
    entries.push_back(PresetJournalNameField());
    // This list ends at a null pointer and has no count, so a null in the middle would cut off the
    // settings behind it.
    for (MeroFD* const* setting = g_settings.Fields(); *setting != nullptr; ++setting) entries.push_back(*setting);
    return entries;
}

Dictionary g_rubBas("_RUB_BAS", RubBasEntries());
Dictionary g_banBas("_BAN_BAS", TablesWithFields({&ob::g_bnkDocRTable}));
// The entries come ready-made from the obligations library, so what that library adds to its table
// appears here without a change in this file.
Dictionary g_rubFun("_RUB_FUN", ob::RubFunEntries());
Dictionary g_stAnl("_ST_ANL",
                   bindings::DictionaryEntries(bindings::AnalyticCardBindings(), AnalyticsDictionaryEntries()));
Dictionary g_stFcl("_ST_FCL", bindings::DictionaryEntries(bindings::FinancialTableBindings()));
Dictionary g_sklClFn("_SKLCLFN", bindings::DictionaryEntries(bindings::NomenclatureBindings()));
Dictionary g_accPlFn("_ACCPLFN", bindings::DictionaryEntries(bindings::SettlementAccountBindings()));
Dictionary g_sklGrCl("_SKLGRCL", bindings::DictionaryEntries(bindings::NomenclatureGroupBindings()));
// Here and for money flow below, the second argument adds fields to the procedure bindings;
// dictionaries that pass one argument to DictionaryEntries get bindings alone.
Dictionary g_finEnt("_FIN_ENT",
                    bindings::DictionaryEntries(bindings::FinancingBindings(), bindings::FinancingFields()));
Dictionary g_flowP5("_FLOW_P5",
                    bindings::DictionaryEntries(bindings::MoneyFlowBindings(), bindings::MoneyFlowFields()));
Dictionary g_stSrd("_ST_SRD", bindings::DictionaryEntries(bindings::PostingEntryBindings()));
Dictionary g_stSkl("_ST_SKL", bindings::DictionaryEntries(bindings::PriceBindings()));
Dictionary g_stPls("_ST_PLS", bindings::DictionaryEntries(bindings::ChartOfAccountsBindings()));
Dictionary g_stOsb("_ST_OSB", bindings::DictionaryEntries(bindings::LedgerReportBindings()));
Dictionary g_stClc("_ST_CLC", bindings::DictionaryEntries(bindings::CalculationBindings()));
Dictionary g_dogBud("_DOG_BUD", bindings::DictionaryEntries(bindings::ContractBindings()));
Dictionary g_fnoPrfd("_FNO_PRFD", PostingFieldEntries());
// The dictionaries on the module's chain that start-up does not link: their fields belong to the
// parts of the module that read them.
Dictionary g_uno60("_UNO60", {});
Dictionary g_touBas("_TOU_BAS", {});
Dictionary g_jrBas("_JR_BAS", {});
Dictionary g_rubRu("_RUBRU", {});
Dictionary g_rub("_RUB", {});
Dictionary g_finPrm("_FIN_PRM", {});
Dictionary g_finRst("_FIN_RST", {});
Dictionary g_prdSys("_PRDSYS", {});
Dictionary g_finBlk("_FIN_BLK", {});
Dictionary g_fAnlBs("_FANL_BS", {});
Dictionary g_fAnl("_FANL", {});
Dictionary g_balCrd("_BAL_CRD", {});
Dictionary g_flowAc("_FLOW_AC", {});
// Obtained as a chain pointer from a function, not built as a Dictionary object. Definitions in
// one source file are initialised from top to bottom, so moving this line, or the two like it
// below, changes when the call is made relative to the neighbouring dictionaries.
PIC* const g_jrnSql = JournalSqlDictionary();
Dictionary g_skln("_SKLN", {});
Dictionary g_nmChrct("_NMCHRCT", {});
Dictionary g_tDoc("_TDOC", {});
Dictionary g_sklTDoc("_SKLTDOC", {});
PIC* const g_jrnAcn = JournalAcnDictionary();
PIC* const g_jrnPay = JournalPayDictionary();
Dictionary g_accPlt("_ACCPLT", {});

}  // namespace

// Chain() is called on the objects above, so the array has to stay below their definitions. A
// dictionary is linked only if it is listed here: defining it is not enough, and the null must
// remain last because it marks the end.
PIC* const g_linkedDictionaries[] = {
    g_rubBas.Chain(),  g_banBas.Chain(),  g_rubFun.Chain(), g_stAnl.Chain(),  g_stFcl.Chain(),   g_sklClFn.Chain(),
    g_accPlFn.Chain(), g_sklGrCl.Chain(), g_finEnt.Chain(), g_flowP5.Chain(), g_stSrd.Chain(),   g_stSkl.Chain(),
    g_stPls.Chain(),   g_stOsb.Chain(),   g_stClc.Chain(),  g_dogBud.Chain(), g_fnoPrfd.Chain(), nullptr};

}  // namespace velta::brasko
