// The dictionaries whose entries belong to procedures not built yet (the forms' fields, the other
// layouts) start empty; _KSHKEEP holds the estimate tables and the module's variables, _KSH_PRW the
// posting variables.
#include "dictionaries.h"

#include "estimate_detail_window.h"
#include "export_fields.h"
#include "import_layouts.h"
#include "kept_entries.h"
#include "module_fields.h"
#include "posting_fields.h"
#include "velta/dictionaries.h"

namespace velta::estimates {
namespace {

using rt::Dictionary;

Dictionary g_prw("_PRW", {});
Dictionary g_sklPrm("_SKLPRM", {});
Dictionary g_kshKeep("_KSHKEEP", [] {
    std::vector<FdHead*> entries = KeptEntries({}, {&g_prmKshKEKV, &g_prmKshKPKV, &g_prmKshOrg, &g_prmKshKDB,
                                                    &g_prmKshMyNetCd, &g_prmKshYear, &g_sKshNewPlnNm});
    for (FdHead* entry : EstimateDetailEntries()) entries.push_back(entry);
    for (FdHead* entry : ExportOwnEntries()) entries.push_back(entry);
    return entries;
}());
Dictionary g_kshTbl("_KSH_TBL", {});
Dictionary g_kshPrw("_KSH_PRW", PostingEntries());
Dictionary g_kshSpr("_KSH_SPR", {});
Dictionary g_kshImp("_KSH_IMP", KshImpEntries());
Dictionary g_kshSImp("_KSHSIMP", EstimateLayoutEntries());
Dictionary g_kshCImp("_KSHCIMP", ChangeLayoutEntries());
Dictionary g_fAnlBs("_FANL_BS", {});

}  // namespace

PIC* const g_linkedDictionaries[] = {g_kshKeep.Chain(), g_kshImp.Chain(), g_kshPrw.Chain(), nullptr};

PIC* EstimateLayoutDictionary() { return g_kshSImp.Chain(); }
PIC* ChangeLayoutDictionary() { return g_kshCImp.Chain(); }

}  // namespace velta::estimates
