// Tervane runs the texts that the SQL corpus checks.
#include <gtest/gtest.h>

#include <string>

#include "estimates/checks_statements.h"
#include "estimates/combo_statements.h"
#include "estimates/export_statements.h"
#include "estimates/import_statements.h"
#include "estimates/list_statements.h"
#include "estimates/posting_statements.h"
#include "estimates/statements.h"
#include "estimates/window_statements.h"
#include "statement_corpus.h"

namespace velta::test {
namespace {

// Compares the SQL texts built into the program with the corpus read from VELTA_SQL_DIR. Each test
// walks lists of entries up to the one with a null statement, finds the corpus text stored for
// Tervane under the entry's name, and expects its mssql text to be equal to the last character.
TEST(TervaneStatements, EveryTextIsTheCorpusTextOfItsName) {
    const std::vector<CorpusStatement> corpus = ReadCorpus(VELTA_SQL_DIR);
    size_t listed = 0;
    for (const estimates::sql::CorpusEntry* entry = estimates::sql::kAll; entry->statement != nullptr;
         ++entry, ++listed) {
        SCOPED_TRACE(entry->corpusName);
        // Stays empty when the corpus has no statement of this name, so a missing name shows up as
        // a difference from the program's text. If a name occurs twice, the last one counts.
        std::string corpusText;
        for (const CorpusStatement& stored : corpus)
            if (stored.module == "Tervane" && stored.name == entry->corpusName) corpusText = stored.mssql;
        EXPECT_EQ(corpusText, entry->statement->text);
    }
    // The walk ends at the first null statement, so the count catches a list that was cut short.
    // Adding a statement to kAll means raising this number.
    EXPECT_EQ(listed, 31u);
}

// Six lists share one loop, and their lengths aren't checked.
TEST(TervaneStatements, EveryImportWindowPostingAndListTextIsTheCorpusTextOfItsName) {
    const std::vector<CorpusStatement> corpus = ReadCorpus(VELTA_SQL_DIR);
    for (const estimates::sql::CorpusEntry* list :
         {estimates::sql::kImportAll, estimates::sql::kWindowAll, estimates::sql::kPostingAll, estimates::sql::kListAll,
          estimates::sql::kExportAll, estimates::sql::kChecksAll})
        for (const estimates::sql::CorpusEntry* entry = list; entry->statement != nullptr; ++entry) {
            SCOPED_TRACE(entry->corpusName);
            std::string corpusText;
            for (const CorpusStatement& stored : corpus)
                if (stored.module == "Tervane" && stored.name == entry->corpusName) corpusText = stored.mssql;
            EXPECT_EQ(corpusText, entry->statement->text);
        }
}

TEST(TervaneStatements, EveryComboTextIsTheCorpusTextOfItsName) {
    const std::vector<CorpusStatement> corpus = ReadCorpus(VELTA_SQL_DIR);
    for (const estimates::sql::CorpusEntry* entry = estimates::sql::kComboAll; entry->statement != nullptr; ++entry) {
        SCOPED_TRACE(entry->corpusName);
        std::string corpusText;
        for (const CorpusStatement& stored : corpus)
            if (stored.module == "Tervane" && stored.name == entry->corpusName) corpusText = stored.mssql;
        EXPECT_EQ(corpusText, entry->statement->text);
    }
}

}  // namespace
}  // namespace velta::test
