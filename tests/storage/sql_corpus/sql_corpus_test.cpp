// Every statement text the modules run, rewritten as the host rewrites it and run against the
// schema of the host's tables: a text that fails here would fail on every execution.
#include <gtest/gtest.h>

#include <set>

#include "memory_database.h"
#include "sql/rewrite.h"
#include "statement_corpus.h"

namespace velta::test {
namespace {

const std::filesystem::path kResources = VELTA_RESOURCE_DIR;

class SqlCorpusTest : public ::testing::TestWithParam<CorpusStatement> {
protected:
    static void SetUpTestSuite() {
        database_ = new sql::testing::MemoryDatabase();
        for (const std::string& schema : ReadSchema(kResources / "schema")) ASSERT_EQ(database_->Exec(schema), "");
    }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    static sql::testing::MemoryDatabase* database_;
};

sql::testing::MemoryDatabase* SqlCorpusTest::database_ = nullptr;

// The statements run with every parameter NULL inside a savepoint that is rolled back, so each
// sees the schema as created.
TEST_P(SqlCorpusTest, RewritesAndRunsAgainstTheSchema) {
    const CorpusStatement& statement = GetParam();
    SCOPED_TRACE(statement.location);
    ASSERT_FALSE(statement.mssql.empty()) << statement.name;
    ASSERT_FALSE(statement.oracle.empty()) << statement.name;
    const sql::RewriteResult rewrite = sql::Rewrite(statement.mssql);
    ASSERT_TRUE(rewrite.ok()) << rewrite.error;
    ASSERT_FALSE(rewrite.call) << "server procedures are checked where they are registered";
    ASSERT_EQ(database_->Exec("SAVEPOINT corpus"), "");
    EXPECT_EQ(sql::RunStatements(database_->handle(), rewrite, sql::testing::MemoryDatabase::NoParameters), "");
    ASSERT_EQ(database_->Exec("ROLLBACK TO corpus; RELEASE corpus"), "");
}

std::string CaseName(const ::testing::TestParamInfo<CorpusStatement>& info) {
    std::string name = info.param.module + "_" + info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Statements, SqlCorpusTest, ::testing::ValuesIn(ReadCorpus(kResources / "sql")), CaseName);

TEST(SqlCorpusFiles, NameEachStatementOnceInItsModule) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const CorpusStatement& statement : ReadCorpus(kResources / "sql"))
        EXPECT_TRUE(seen.insert({statement.module, statement.name}).second) << statement.location;
    EXPECT_GE(seen.size(), 20u);
}

}  // namespace
}  // namespace velta::test
