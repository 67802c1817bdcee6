// The connection's prepared statements: kept per text, started afresh by each user, prepared again
// for a changed schema, and no more of them kept than the bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/connection.h"
#include "storage/storage_error.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

// Table T with rows a = 1, 2.
class StatementCacheTest : public TempCatalogueTest {
protected:
    Connection& Db() { return catalogue().WorkConnection(); }
    void SetUp() override {
        Db().Execute("CREATE TABLE T (a INTEGER, b TEXT); INSERT INTO T VALUES (1, 'x'), (2, 'y')");
    }

    // Statements of the connection not yet finalised.
    int LiveStatements() {
        int live = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(Db().Handle(), nullptr); s; s = sqlite3_next_stmt(Db().Handle(), s))
            ++live;
        return live;
    }
};

TEST_F(StatementCacheTest, AKeptStatementReadsItsTableAsAlteredSinceItWasPrepared) {
    constexpr const char* kSelect = "SELECT * FROM T WHERE a = ?1";
    sqlite3_stmt* kept = nullptr;
    {
        Statement select = Db().Prepare(kSelect);
        kept = select.Handle();
        select.Bind(1, int64_t{2});
        ASSERT_TRUE(select.Step());
        EXPECT_EQ(select.ColumnCount(), 2);
    }
    Db().Execute("ALTER TABLE T ADD COLUMN c TEXT NOT NULL DEFAULT 'added'");
    Statement select = Db().Prepare(kSelect);
    EXPECT_EQ(select.Handle(), kept);
    select.Bind(1, int64_t{2});
    ASSERT_TRUE(select.Step());
    ASSERT_EQ(select.ColumnCount(), 3);
    EXPECT_EQ(select.Column(1), SqlValue(std::string("y")));
    EXPECT_EQ(select.Column(2), SqlValue(std::string("added")));
}

// The first user leaves each statement in the middle of its rows, with its parameter bound.
TEST_F(StatementCacheTest, TheNextUserStartsAStatementAfreshWithoutTheOldBindings) {
    {
        Statement all = Db().Prepare("SELECT a FROM T ORDER BY a");
        ASSERT_TRUE(all.Step());
        Statement from = Db().Prepare("SELECT a FROM T WHERE a >= ?1 ORDER BY a");
        from.Bind(1, int64_t{1});
        ASSERT_TRUE(from.Step());
    }
    Statement all = Db().Prepare("SELECT a FROM T ORDER BY a");
    ASSERT_TRUE(all.Step());
    EXPECT_EQ(all.ColumnInt(0), 1);
    {
        Statement from = Db().Prepare("SELECT a FROM T WHERE a >= ?1 ORDER BY a");
        EXPECT_FALSE(from.Step());  // a >= NULL
    }
    Statement from = Db().Prepare("SELECT a FROM T WHERE a >= ?1 ORDER BY a");
    from.Bind(1, int64_t{2});
    ASSERT_TRUE(from.Step());
    EXPECT_EQ(from.ColumnInt(0), 2);
}

TEST_F(StatementCacheTest, ANestedUseOfATextGetsAStatementOfItsOwn) {
    Statement outer = Db().Prepare("SELECT a FROM T ORDER BY a");
    ASSERT_TRUE(outer.Step());
    {
        Statement inner = Db().Prepare("SELECT a FROM T ORDER BY a");
        EXPECT_NE(inner.Handle(), outer.Handle());
        ASSERT_TRUE(inner.Step());
        EXPECT_EQ(inner.ColumnInt(0), 1);
    }
    ASSERT_TRUE(outer.Step());
    EXPECT_EQ(outer.ColumnInt(0), 2);
}

// One statement stays in use throughout: the bound drops only statements nobody holds.
TEST_F(StatementCacheTest, TheConnectionKeepsNoMoreStatementsThanItsBound) {
    const int before = LiveStatements();
    Statement held = Db().Prepare("SELECT a FROM T ORDER BY a");
    for (size_t i = 0; i < Connection::kCachedStatements + 20; ++i) {
        Statement one = Db().Prepare("SELECT " + std::to_string(i));
        ASSERT_TRUE(one.Step());
    }
    EXPECT_LE(LiveStatements(), before + static_cast<int>(Connection::kCachedStatements));
    ASSERT_TRUE(held.Step());
    EXPECT_EQ(held.ColumnInt(0), 1);
}

TEST_F(StatementCacheTest, ATextTheDatabaseRefusesNamesSqlitesReasonAndTheText) {
    try {
        Db().Prepare("SELECT missing FROM T");
        FAIL() << "the text prepared";
    } catch (const PrepareError& e) {
        EXPECT_EQ(e.Reason(), "no such column: missing");
        EXPECT_STREQ(e.what(), "no such column: missing in: SELECT missing FROM T");
    }
}

}  // namespace
}  // namespace velta::storage::testing
