// Brasko runs the texts that the SQL corpus checks.
#include <gtest/gtest.h>

#include <string>

#include "statement_corpus.h"
#include "statements.h"

namespace velta::test {
namespace {

TEST(BraskoStatements, EveryTextIsTheCorpusTextOfItsName) {
    const std::vector<CorpusStatement> corpus = ReadCorpus(VELTA_SQL_DIR);
    // The list ends with a null pointer, so the loop needs no count.
    for (const brasko::sql::Statement* const* statement = brasko::sql::kAll; *statement != nullptr; ++statement) {
        SCOPED_TRACE((*statement)->name);
        // Stays empty when the corpus has no Brasko entry of this name, so a statement with any
        // text then fails the comparison.
        std::string corpusText;
        for (const CorpusStatement& entry : corpus)
            if (entry.module == "Brasko" && entry.name == (*statement)->name) corpusText = entry.mssql;
        EXPECT_EQ(corpusText, (*statement)->text);
    }
}

}  // namespace
}  // namespace velta::test
