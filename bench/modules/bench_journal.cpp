// BenchJournal: Brasko's FILL_OBR_ACCPLTCNT over the settlements journal, with RubFin open for
// the script procedure's transaction.
#include "bench_journal_exports.h"
#include "journal_build.h"
#include "journal_script.h"
#include "obligation_tables.h"
#include "velta/module.h"

// Exports Brasko's FILL_OBR_ACCPLTCNT directly, with no wrapper, and sets up the tables and the
// closing function it runs with.
VELTA_MODULE_RECORD("BenchJournal", "BENCH JOURNAL", "BJR", Direct)

namespace {

namespace bench_journal = velta::decl::bench_journal;
namespace brasko = velta::brasko;

velta::TableDescr* const g_lifetimeTables[] = {&velta::obligations::g_rubFinTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_journal::f_FillObrAccPltCnt_>(brasko::FILL_OBR_ACCPLTCNT),
    {},
};

}  // namespace

// Defined outside the unnamed namespace because the variable belongs to velta::obligations; its
// table name ends in this module's own tag, BJR.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV_BJR");

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = g_exports,
    .lifetimeTables = g_lifetimeTables,
    .term = brasko::CloseJrnCnt,
};
