// Brasko's dictionaries. "_RUB_BAS" carries the obligation tables with their fields, the
// module's named fields and the document settings, "_BAN_BAS" the bank-document register; the
// others are filled by the Parts that own their entries and start empty.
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
#include "velta/dictionaries.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

using ob::TablesWithFields;
using rt::Dictionary;

std::vector<FdHead*> RubBasEntries() {
    std::vector<FdHead*> entries =
        TablesWithFields({&ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_rubFkekTable, &ob::g_rubFinTable,
                          &ob::g_tRubFkekTable, &ob::g_tmKekvTable, &ob::g_rfoGrpTable, &ob::g_fDocSPayTable,
                          &ob::g_finAnlTable, &ob::g_tFinAnlTable, &ob::g_prdDocUsrTable});
    for (size_t i = 0; i < kNamedFieldCount; ++i) entries.push_back(g_namedFields[i]);
    for (MeroFD& field : CardFields()) entries.push_back(&field);
    for (MeroFD* field : BankPageFields()) entries.push_back(field);
    entries.push_back(PurposeTextField());
    entries.push_back(PresetJournalNameField());
    for (MeroFD* const* setting = g_settings.Fields(); *setting != nullptr; ++setting) entries.push_back(*setting);
    return entries;
}

Dictionary g_rubBas("_RUB_BAS", RubBasEntries());
Dictionary g_banBas("_BAN_BAS", TablesWithFields({&ob::g_bnkDocRTable}));
Dictionary g_rubFun("_RUB_FUN", {});
Dictionary g_stAnl("_ST_ANL", AnalyticsDictionaryEntries());
Dictionary g_stFcl("_ST_FCL", {});
Dictionary g_sklClFn("_SKLCLFN", {});
Dictionary g_accPlFn("_ACCPLFN", {});
Dictionary g_sklGrCl("_SKLGRCL", {});
Dictionary g_finEnt("_FIN_ENT", {});
Dictionary g_flowP5("_FLOW_P5", {});
Dictionary g_stSrd("_ST_SRD", {});
Dictionary g_stSkl("_ST_SKL", {});
Dictionary g_stPls("_ST_PLS", {});
Dictionary g_stOsb("_ST_OSB", {});
Dictionary g_stClc("_ST_CLC", {});
Dictionary g_dogBud("_DOG_BUD", {});
Dictionary g_fnoPrfd("_FNO_PRFD", PostingFieldEntries());

}  // namespace

PIC* const g_linkedDictionaries[] = {
    g_rubBas.Chain(), g_banBas.Chain(), g_rubFun.Chain(), g_stAnl.Chain(), g_stFcl.Chain(), g_sklClFn.Chain(),
    g_accPlFn.Chain(), g_sklGrCl.Chain(), g_finEnt.Chain(), g_flowP5.Chain(), g_stSrd.Chain(), g_stSkl.Chain(),
    g_stPls.Chain(), g_stOsb.Chain(), g_stClc.Chain(), g_dogBud.Chain(), g_fnoPrfd.Chain(),
    // The settlements journal's dictionaries.
    JournalSqlDictionary(), JournalAcnDictionary(), JournalPayDictionary(), nullptr};

}  // namespace velta::brasko
