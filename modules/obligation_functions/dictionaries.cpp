// The dictionaries whose entries belong to procedures not built yet (contract operations, the
// accounting-object parameters, the combos' working and settings fields) start empty; "_RUB" holds
// the register selection fields.
#include "dictionaries.h"

#include "dictionary_entries.h"
#include "obligation_tables.h"
#include "register_selection.h"
#include "script_procedures.h"
#include "velta/dictionaries.h"

namespace velta::keltrin {
namespace {

namespace ob = obligations;

using ob::TablesWithFields;
using rt::Dictionary;

Dictionary g_dogOp("_DOG_OP", {});
Dictionary g_uno60("_UNO60", {});
Dictionary g_rubBas("_RUB_BAS", TablesWithFields({&ob::g_rubRecTable, &ob::g_rubKekvTable, &ob::g_rubDTable,
                                                  &ob::g_rubFkekTable, &ob::g_rubFinTable, &ob::g_tRubFkekTable,
                                                  &ob::g_tmKekvTable, &ob::g_rfoGrpTable, &ob::g_fDocSPayTable}));
Dictionary g_rubFun("_RUB_FUN", ob::RubFunEntries());
Dictionary g_rub("_RUB", RegisterSelectionFields());
Dictionary g_rubRu("_RUBRU", {});
Dictionary g_prdSys("_PRDSYS", TablesWithFields({&ob::g_prdDocUsrTable}));
Dictionary g_banBas("_BAN_BAS", TablesWithFields({&ob::g_bnkDocRTable}));
Dictionary g_fAnlBs("_FANL_BS", TablesWithFields({&ob::g_finAnlTable, &ob::g_tFinAnlTable, &ob::g_anlTreeTable}));

}  // namespace

PIC* const g_linkedDictionaries[] = {g_rubBas.Chain(), g_banBas.Chain(), g_rubFun.Chain(), nullptr};

}  // namespace velta::keltrin
