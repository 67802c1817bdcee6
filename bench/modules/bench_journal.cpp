// BenchJournal: Brasko's settlements journal and FILL_OBR_ACCPLTCNT, with RubFin open for the
// script procedure's transaction.
#include "bench_journal_exports.h"
#include "journal_build.h"
#include "journal_fields.h"
#include "journal_script.h"
#include "obligation_tables.h"
#include "velta/module.h"

VELTA_MODULE_RECORD("BenchJournal", "BENCH JOURNAL", "BJR", Direct)

namespace {

namespace b = velta::decl::bench_journal;
namespace brasko = velta::brasko;

int BuildJournal(uint16_t start, uint16_t end) {
    brasko::JournalRequest request{};
    request.start = start;
    request.end = end;
    request.currency = 1;
    return brasko::BuildJrnCnt(&brasko::g_jrnCntTable, request, {nullptr, nullptr}, 0);
}

velta::TableDescr* const g_lifetimeTables[] = {&velta::obligations::g_rubFinTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<b::f_BuildJournal_>(BuildJournal),
    velta::ExportOf<b::f_FillObrAccPltCnt_>(brasko::FILL_OBR_ACCPLTCNT),
    {},
};

}  // namespace

velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV_BJR");

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = g_exports,
    .lifetimeTables = g_lifetimeTables,
    .term = brasko::CloseJrnCnt,
};
