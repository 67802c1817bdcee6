// The organisation tables go to _KSH_TBL, the network's own dictionaries to _KSH_SPR, and the
// distribution tables join the estimate tables in _KSHKEEP. Dictionaries whose entries belong to
// windows and procedures not built yet start empty; the six copies of host dictionaries carry only
// their names.
#include "dictionaries.h"

#include "dictionary_entries.h"
#include "dictionary_imports.h"
#include "distribution_bank_form.h"
#include "distribution_header.h"
#include "distribution_posting_rows.h"
#include "distribution_rows_grid.h"
#include "edit_form_lookups.h"
#include "kept_entries.h"
#include "ksh_imp_layout.h"
#include "maintenance_forms.h"
#include "network_files_record.h"
#include "network_import.h"
#include "network_tables.h"
#include "velta/dictionaries.h"
#include "window_values.h"

namespace velta::network {
namespace {

using obligations::TablesWithFields;
using rt::Dictionary;

// Takes the first list by value and appends the second, so calls can be nested in one initialiser
// and the entries keep the order in which they are written.
std::vector<FdHead*> Joined(std::vector<FdHead*> entries, const std::vector<FdHead*>& more) {
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

// Built while the program's globals are initialised, when those of other source files may not be
// constructed yet. ImportDateFields can be called that early because it only returns addresses.
Dictionary g_kshTbl(
    "_KSH_TBL",
    Joined(TablesWithFields({&g_kshOrgTable, &g_kshOrgEdtTable, &g_kshOrgKvvTable, &g_kshOrgKvvEdtTable,
                             &g_kshOrgKpkEdtTable, &g_kshOrgKpkTable, &g_kshOrgKdbTable, &g_kshOrgSchTable,
                             &g_kshOrgGrpTable, &g_kshTmpSTable, &g_kshNstTable, &g_kshHistoryTable}),
           Joined(Joined(Joined(MaintenanceFormFields(), ImportDateFields()), ExportFormEntries()), EditFormFields())));
Dictionary g_kshImp("_KSH_IMP", KshImpEntries());
Dictionary g_kshSpr("_KSH_SPR", TablesWithFields({&g_kshDkuTable, &g_kshDkuHistTable, &g_kshKdbTable, &g_kshKvvTable,
                                                  &g_kshRgnTable}));
// Read the nesting from the inside out: the tables come first, then the header, filter, statement
// and grid fields, and the export settings last.
Dictionary g_kshKeep(
    "_KSHKEEP",
    Joined(estimates::KeptEntries({&g_kshDistrTable, &g_kshDstrDetTable, &g_kshDistrInFlowTable, &g_dstrDetCelTable},
                                  {}),
           Joined(Joined(Joined(Joined(DistrHeaderFields(), DistrFilterFields()), DistrStatementFields()),
                         DistrGridFields()),
                  ExportSettingEntries())));
// Has no entries, yet takes its place in g_linkedDictionaries like the filled ones.
Dictionary g_sysKbk("_SYSKBK", {});
Dictionary g_steBas("_STE_BAS", {});
Dictionary g_kshPrw("_KSH_PRW", DistrPostingEntries());
Dictionary g_sklKrt("_SKLKRT", {});
Dictionary g_sklN("_SKLN", {});
Dictionary g_sklOu("_SKLOU", {});
Dictionary g_ssuFld("_SSUFLD", {});
Dictionary g_kshFImp("_KSHFIMP", ImportLayoutEntries());

}  // namespace

// Has to stay below the dictionaries: globals of one source file are initialised from top to
// bottom, so each Chain() here is called on a dictionary already built. The null pointer ends the
// list.
PIC* const g_linkedDictionaries[] = {g_kshTbl.Chain(), g_kshImp.Chain(), g_kshSpr.Chain(), g_kshKeep.Chain(),
                                     g_sysKbk.Chain(), g_steBas.Chain(), g_kshPrw.Chain(), g_sklKrt.Chain(),
                                     g_sklN.Chain(),   g_sklOu.Chain(),  g_ssuFld.Chain(), g_kshFImp.Chain(),
                                     nullptr};

// The way in for other source files, since g_kshFImp is visible only in this one.
PIC* ImportLayoutDictionary() { return g_kshFImp.Chain(); }

}  // namespace velta::network
