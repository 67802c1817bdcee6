// TestSettlementsJournal: Brasko's settlements journal and FILL_OBR_ACCPLTCNT on a module state
// of their own, with RubFin open for the script procedure's transaction.
#include "journal_dictionaries.h"
#include "journal_exports.h"
#include "journal_script.h"
#include "obligation_tables.h"
#include "velta/module.h"
#include "velta/tables.h"

// Gives the settlements journal a module of its own, so its build, its rows, its totals and its
// dictionaries can be called by name. A build fills the journal table. The rows are then read back
// through the record the table shares with the code, and the totals are handed out as a pointer to
// the live structure. When the module ends, its frame closes the journal.
VELTA_MODULE_RECORD("TestSettlementsJournal", "TEST SETTLEMENTS JOURNAL", "TSJ", Direct)

namespace {

namespace test_settlements_journal = velta::decl::test_settlements_journal;
namespace brasko = velta::brasko;

// The request is dereferenced, so it must not be null; either limit may be null.
int Build(const brasko::JournalRequest* request, const velta::MeroFD* lower, const velta::MeroFD* upper,
          int16_t quotationType) {
    return brasko::BuildJrnCnt(&brasko::g_jrnCntTable, *request, {lower, upper}, quotationType);
}

// Counts only the rows it copies, so the result stays within `capacity`: 70 rows read into 64
// places give 64.
int Rows(brasko::JournalRow* rows, int capacity) {
    velta::TableDescr* journal = &brasko::g_jrnCntTable;
    int count = 0;
    velta::rt::XTop(journal);
    while (velta::rt::XNext(journal) != 0)
        if (count < capacity) rows[count++] = brasko::g_journalRow;
    return count;
}

brasko::JournalTotals* Totals() { return &brasko::g_journalTotals; }

// An index outside 0 to 2 gives null.
velta::PIC* Dictionary(int which) {
    velta::PIC* (*const dictionaries[])() = {brasko::JournalSqlDictionary, brasko::JournalAcnDictionary,
                                             brasko::JournalPayDictionary};
    return which >= 0 && which < 3 ? dictionaries[which]() : nullptr;
}

velta::TableDescr* const g_lifetimeTables[] = {&velta::obligations::g_rubFinTable};

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<test_settlements_journal::f_BuildJrnCnt_>(Build),
    velta::ExportOf<test_settlements_journal::f_FillObrAccPltCnt_>(brasko::FILL_OBR_ACCPLTCNT),
    velta::ExportOf<test_settlements_journal::f_JournalRows_>(Rows),
    velta::ExportOf<test_settlements_journal::f_JournalTotals_>(Totals),
    velta::ExportOf<test_settlements_journal::f_JournalDictionary_>(Dictionary),
    {},
};

}  // namespace

// The name has its own suffix because temporary tables are one per name in the process.
velta::TableDescr velta::obligations::g_tmKekvTable = velta::obligations::CommitmentKekvTable("tmKEKV_TSJ");

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = g_exports,
    .lifetimeTables = g_lifetimeTables,
    .term = brasko::CloseJrnCnt,
};
