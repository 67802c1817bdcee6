/*
 * Looks up a journal with one named statement whose parameters and results all live in the static
 * block g_journal. FindBnkJournal refills the block, runs the statement and takes the first row.
 */
#include "bank_journal.h"

#include "named_query.h"
#include "statements.h"
#include "table_definition.h"

namespace velta::brasko {

namespace {

using obligations::StoredField;

struct JournalQuery {
    uint8_t process;
    int16_t docCode;
    int16_t organisation;
    int16_t preferred;
    int16_t journal;
    int32_t rank;  // 1 the preferred journal, 2 any of the kind
};
JournalQuery g_journal;

// These descriptors point into g_journal, so the inputs must be stored there before the query
// runs.
MeroFD g_processField = StoredField("JR_CdBpr", nullptr, &g_journal.process, obligations::kByte);
MeroFD g_docCodeField = StoredField("JR_CdDoc", nullptr, &g_journal.docCode, obligations::kInt16);
MeroFD g_organisationField = StoredField("JR_Ou", nullptr, &g_journal.organisation, obligations::kInt16);
MeroFD g_preferredField = StoredField("pLastJrn", nullptr, &g_journal.preferred, obligations::kInt16);
MeroFD g_journalField = StoredField("JR_Rcd", nullptr, &g_journal.journal, obligations::kInt16);
MeroFD g_rankField = StoredField("pId", nullptr, &g_journal.rank, obligations::kInt32);

}  // namespace

int16_t FindBnkJournal(uint8_t process, int16_t docCode, int16_t organisation, int16_t preferred) {
    g_journal = {process, docCode, organisation, preferred, 0, 0};
    obligations::NamedQuery query(sql::kBankJournals,
                                  {&g_processField, &g_docCodeField, &g_organisationField, &g_preferredField},
                                  {&g_journalField, &g_rankField});
    // The rank is fetched but not compared, so the preferred journal wins only through the
    // statement's row order. A failed query answers 0, just like an empty result.
    return query.Run() && query.Next() ? g_journal.journal : int16_t{0};
}

}  // namespace velta::brasko
