// Ardelin runs the texts that the SQL corpus checks.
#include <gtest/gtest.h>

#include <string>

#include "commitment_register/statements.h"
#include "statement_corpus.h"

namespace velta::test {
namespace {

// Walks the module's null-terminated statement list and compares each text with the MSSQL text
// stored under its name in the corpus.
TEST(ArdelinStatements, EveryTextIsTheCorpusTextOfItsName) {
    const std::vector<CorpusStatement> corpus = ReadCorpus(VELTA_SQL_DIR);
    size_t listed = 0;
    for (const ardelin::sql::CorpusEntry* entry = ardelin::sql::kAll; entry->statement != nullptr; ++entry, ++listed) {
        SCOPED_TRACE(entry->corpusName);
        // Stays empty when the corpus lacks the name, so a non-empty statement then fails the
        // comparison.
        std::string corpusText;
        for (const CorpusStatement& stored : corpus)
            if (stored.module == "Ardelin" && stored.name == entry->corpusName) corpusText = stored.mssql;
        EXPECT_EQ(corpusText, entry->statement->text);
    }
    // Catches a dropped entry, which the loop would miss.
    EXPECT_EQ(listed, 42u);
}

}  // namespace
}  // namespace velta::test
