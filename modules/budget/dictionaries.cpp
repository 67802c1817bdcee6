// The 27 dictionaries, defined in this one file so that they chain in this order while the library
// loads: the chain the environment receives begins with _CLB_TBN and ends with _DOG_ISP. Those
// without tables, variables or layout fields below hold their name only.
#include "dictionaries.h"

#include <initializer_list>
#include <span>
#include <vector>

#include "budget_tables.h"
#include "dictionary_entries.h"
#include "export_tables.h"
#include "import_layouts.h"
#include "import_tables.h"
#include "obligation_tables.h"
#include "register_variables.h"
#include "velta/dictionaries.h"
#include "visa_tables.h"
#include "window_variables.h"

namespace velta::budget {

uint8_t g_typImpCd;
// Sized from the same constant as the length of its field below, so the buffer and the descriptor
// change together.
char g_typImpNm[TextBytes(kImportTypeNameLength)];
uint8_t g_bdjPImp;
int32_t g_bdjPBmrk;

// Each descriptor holds the address of one of the variables above, so a value that passes through
// the field lands in that variable. The order is the one the header gives, and the count there
// must grow with the list: an extra entry would not compile.
MeroFD g_moduleFields[kModuleFieldCount] = {
    DataField("TypImp_Cd", &g_typImpCd, kTypeByteNumber),
    DataField("TypImp_Nm", g_typImpNm, kTypeText, kImportTypeNameLength),
    DataField("BdjP_Imp", &g_bdjPImp, kTypeByteNumber),
    DataField("BdjP_Bmrk", &g_bdjPBmrk, kTypeLongNumber),
};

namespace {

using obligations::TablesWithFields;
using rt::Dictionary;

// Every variable of the arrays, in their order.
std::vector<FdHead*> VariablesOf(std::initializer_list<std::span<MeroFD>> arrays) {
    // Collects pointers to the array elements themselves, not copies, so the arrays must live as
    // long as the dictionary that receives the list.
    std::vector<FdHead*> entries;
    for (const std::span<MeroFD> variables : arrays)
        for (MeroFD& variable : variables) entries.push_back(&variable);
    return entries;
}

// The definitions run from the end of the chain to its start: the first one here is the last link.
// Moving a line therefore changes the chain, and moving a definition to another source file would
// leave its place to the unspecified order in which files are initialised.
Dictionary g_dogIsp("_DOG_ISP", TablesWithFields({&g_dogIspTable}));
Dictionary g_srdBas("_SRD_BAS", {});
Dictionary g_prw("_PRW", {});
Dictionary g_jod("_JOD", {});
Dictionary g_sdoc("_SDOC", {});
Dictionary g_xanl("_XANL", {});
Dictionary g_touBas("_TOU_BAS", TablesWithFields({&g_sOuTable}));
Dictionary g_anlBas("_ANL_BAS", {});
Dictionary g_jrBas("_JR_BAS", {});
// The window variables come before the register variables, and VariablesOf keeps that order in the
// entries.
Dictionary g_bdjVariables("_BDJ", VariablesOf({g_windowVariables, g_registerVariables}));
Dictionary g_bdjBas("_BDJ_BAS",
                    TablesWithFields({&g_bdjTable, &g_bdjAccTable, &g_bdjAccVdTable, &g_bdjNstTable, &g_bdjParamTable,
                                      &g_bdjPSldTable, &g_bdjStrTable, &g_bdjStrRcvTable, &g_bdjStrSchDTable,
                                      &g_bdjStrSchKTable, &g_bdjStrSchPrTable, &g_bdjVisaDependTable,
                                      &g_bdjVisaMarksTable, &g_bdjXmlTable, &g_bdjKTable}));
// A dictionary filled from a layout function, like this one, also needs its place in
// g_importLayouts below, the list that start-up links; defining it here only puts it in the chain.
Dictionary g_bdjImp("_BDJIMP", PlannedSumLayoutEntries());
Dictionary g_ptnBask("_PTNBASK", {});
Dictionary g_rubFd07("_RUBFD07", LegalObligationLayoutEntries());
Dictionary g_rubFd08("_RUBFD08", FinancialObligationLayoutEntries());
Dictionary g_rubBas("_RUB_BAS", {});
Dictionary g_rubRu("_RUBRU", {});
Dictionary g_rub("_RUB", {});
Dictionary g_acc("_ACC", {});
Dictionary g_sklNk("_SKLNK", {});
Dictionary g_prdSys("_PRDSYS", TablesWithFields({&obligations::g_prdDocUsrTable}));
Dictionary g_kshImp("_KSH_IMP", OlderLayoutEntries());
Dictionary g_kshSImp("_KSHSIMP", EstimateLayoutEntries());
Dictionary g_kshCImp("_KSHCIMP", EstimateChangeLayoutEntries());
Dictionary g_kshFImp("_KSHFIMP", NetworkLayoutEntries());
Dictionary g_sprSp("_SPRSP", {});
Dictionary g_clbTbn("_CLB_TBN", {});

}  // namespace

// Must stay below the dictionaries: objects of one source file are initialised in the order of
// their definition, and Chain() is called on them here. The order differs from theirs, with
// _BDJIMP first and the two _RUBFD layouts last, and a reader stops at the null.
PIC* const g_importLayouts[] = {g_bdjImp.Chain(),  g_kshImp.Chain(),  g_kshSImp.Chain(), g_kshCImp.Chain(),
                                g_kshFImp.Chain(), g_rubFd07.Chain(), g_rubFd08.Chain(), nullptr};

// These three ask the dictionary itself rather than index g_importLayouts, so a change of order in
// that list does not affect the importers.
PIC* PlannedSumLayout() { return g_bdjImp.Chain(); }
PIC* LegalObligationLayout() { return g_rubFd07.Chain(); }
PIC* FinancialObligationLayout() { return g_rubFd08.Chain(); }

}  // namespace velta::budget
