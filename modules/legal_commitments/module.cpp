// Savrel: the editor of legal commitments. Its record, export list, lifetime tables and start-up
// steps.
#include "velta/module.h"
#include "commitment_analytics.h"
#include "commitment_postings.h"
#include "dictionaries.h"
#include "document_run.h"
#include "legal_commitments/exports.h"
#include "obligation_tables.h"
#include "velta/abi/procs/brisel.h"
#include "velta/proxies.h"
#include "velta/tables.h"

VELTA_MODULE_RECORD("Savrel", "ОБЯЗАТЕЛЬСТВА", "URO", Direct)

namespace velta::savrel {
namespace {

namespace savrel = decl::savrel;
namespace ob = obligations;

// Init creates the data set under this name and Term destroys it by the same name, so both must go
// on using this constant.
constexpr const char* kDataSetName = "RubRec";

// FinAnl beside the five of the register: deleting a commitment takes its analytics rows along.
TableDescr* const g_lifetimeTables[] = {&ob::g_rubDTable,      &ob::g_rubRecTable, &ob::g_rubKekvTable,
                                        &ob::g_prdDocUsrTable, &ob::g_rubFinTable, &ob::g_finAnlTable};

rt::ConstructorProxy<decl::brisel::s_UF_GenerateFD_, rt::CountAt::Before> s_UF_GenerateFD_;
rt::DestructorProxy<decl::brisel::s_UF_DestroyFD_, decl::brisel::s_UF_GenerateFD_, rt::CountAt::Before> s_UF_DestroyFD_;

// Index 1 of the obligations table is selected once here, at start-up; code that selects another
// index leaves that one in force for whoever comes next.
void Init() {
    rt::XSelectIndex(&ob::g_rubFinTable, 1);
    s_UF_GenerateFD_(nullptr, kDataSetName, 0);
}

void Term() { s_UF_DestroyFD_(nullptr, kDataSetName); }

// Ties each declared export to the function of this module that answers it; the empty entry closes
// the list.
const ExportEntry g_exports[] = {
    ExportOf<savrel::f_FinUob_InsDoc_>(f_FinUob_InsDoc_),
    ExportOf<savrel::f_FinUob_EditDoc_>(f_FinUob_EditDoc_),
    ExportOf<savrel::f_GetCurUrAnlDataset_>(f_GetCurUrAnlDataset_),
    ExportOf<savrel::f_SaveRubPrwExt_>(f_SaveRubPrwExt_),
    ExportOf<savrel::f_FinUob_CopyDoc_>(f_FinUob_CopyDoc_),
    {},
};

}  // namespace
}  // namespace velta::savrel

// These definitions are qualified because the tables belong to the obligations namespace. Of the
// three, only tmKEKV is handed to the module frame; the other two are not among the lifetime
// tables either.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV");
velta::TableDescr velta::obligations::g_rubAnlTable = velta::obligations::AnalyticsSumsTable("tRubAnl");
velta::TableDescr velta::obligations::g_anlTreeTable = velta::obligations::AnalyticsTreeTable("SysVFAnlT_UR");

// Gathers what this module gives the runtime: exports, tables, dictionaries and the two steps
// above. The designators must keep the order in which ModuleFrame declares its members, or this
// does not compile.
const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = velta::savrel::g_exports,
    .lifetimeTables = velta::savrel::g_lifetimeTables,
    .linkAtStartup = true,
    .linkedDictionaries = velta::savrel::g_linkedDictionaries,
    .init = velta::savrel::Init,
    .term = velta::savrel::Term,
    .temporaryTable = &velta::obligations::g_tmKekvTable,  // the editor's KEKV lines, for the module's life
};
