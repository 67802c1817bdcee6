// The value binder that the table engine and the data sets share: a value SQLite refuses is
// reported with SQLite's message and the statement, never bound silently as NULL.
#include "sqldata/parameter_binding.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "storage/statement.h"
#include "storage/storage_error.h"
#include "velta/abi/fd.h"
#include "velta/abi/platform.h"
#include "velta/abi/utf8.h"

namespace velta::test {
namespace {

// Runs both levels of binding against a real SQLite statement whose length limit is so low that
// short values are refused. SetUp prepares a select with one parameter on a database in memory,
// and TearDown finalizes the statement before it closes the connection. One test binds single
// values through BindFailure, which turns a StorageError into its text; the other hands a whole
// parameter list to host::BindParameters and catches the error itself.
class ParameterBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, 8);  // a text of 9 bytes is too big
        ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT :Name", -1, &statement_, nullptr), SQLITE_OK);
    }
    void TearDown() override {
        sqlite3_finalize(statement_);
        sqlite3_close(db_);
    }
    // An empty answer means that the value was bound, so accepted and refused cases can share one
    // table of expected messages.
    std::string BindFailure(int index, const storage::SqlValue& value) {
        try {
            storage::BindValue(statement_, index, value);
        } catch (const storage::StorageError& e) {
            return e.what();
        }
        return "";
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

TEST_F(ParameterBindingTest, ARefusedValueIsReportedWithTheStatement) {
    struct Case {
        int index;
        storage::SqlValue value;
        const char* message;
    };
    // Eight bytes sit exactly at the limit and pass; nine are refused as text and as blob.
    // Parameter indexes count from 1, so 0 and 2 both miss the single parameter, even when the
    // value is a null.
    const Case cases[] = {
        {1, std::string("12345678"), ""},
        {1, std::string("123456789"), "string or blob too big in: SELECT :Name"},
        {1, storage::Blob{{1, 2, 3, 4, 5, 6, 7, 8, 9}}, "string or blob too big in: SELECT :Name"},
        {2, int64_t{1}, "column index out of range in: SELECT :Name"},
        {0, std::monostate{}, "column index out of range in: SELECT :Name"},
    };
    for (const Case& c : cases) EXPECT_EQ(BindFailure(c.index, c.value), c.message) << c.index;
}

TEST_F(ParameterBindingTest, ADataSetParameterThatSqliteRefusesIsNotLeftNull) {
    char text[TextBytes(20)] = "a text over the limit";
    MeroFD field = DataField("Name", text, kTypeText, 20);
    const std::vector<host::ParameterList> lists = {{kSqlParamIn, {&field}}};
    try {
        host::BindParameters(statement_, lists);
        FAIL() << "bound";
    } catch (const storage::StorageError& e) {
        EXPECT_STREQ(e.what(), "string or blob too big in: SELECT :Name");
    }
}

}  // namespace
}  // namespace velta::test
