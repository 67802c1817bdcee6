// Where names under the aliases live, and which connection serves a table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "rubfin_table.h"
#include "storage/catalogue_path.h"
#include "storage/storage_error.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

struct PathCase {
    const char* name;
    // Picks the resolver: true for a data source name, false for the path of a table file.
    bool dataSource;
    // No value means that the name must not resolve to any database.
    std::optional<std::string> database;
};

TEST(CataloguePathTest, NamesResolveToTheDatabaseOfTheirFolder) {
    // Case, slash direction and a backslash after the alias make no difference. Firm folders are
    // brought to three digits, so FIRM_12 gives FIRM_012, and folders below them are ignored.
    // FIRM_000 stands for the root database. A last part without a folder after it is a file,
    // unless the name is a data source.
    const PathCase cases[] = {
        {"QZSRV:DAT\\RUBFIN.DT", false, "QZSRV:DAT"},
        {"QZSRV:\\DAT\\SOU.DT", false, "QZSRV:DAT"},
        {"qzsrv:dat\\firm_007\\X.DT", false, "QZSRV:DAT\\FIRM_007"},
        {"QZSRV:DAT/FIRM_12/SUB/X.DT", false, "QZSRV:DAT\\FIRM_012"},
        {"QZSRV:DAT\\FIRM_000\\X.DT", false, "QZSRV:DAT"},
        {"QZSRV:DAT\\FIRM_007", false, "QZSRV:DAT"},  // a file named like a firm folder
        {"QZSRV:PIC\\def.psc", false, "QZSRV:DAT"},
        {"QZLOC:\\TMP\\Y.DT", false, "QZLOC:"},
        {"QZSYS:EXT\\KSH\\VDD.EXT", false, "QZSYS:"},
        {"QZXYZ:DAT\\X.DT", false, std::nullopt},
        {"RUBFIN.DT", false, std::nullopt},
        {"DSQ=QZSRV:DAT", true, "QZSRV:DAT"},
        {"DSQ=QZSRV:DAT\\FIRM_007", true, "QZSRV:DAT\\FIRM_007"},
        {"QZSRV:DAT\\FIRM_007", true, "QZSRV:DAT\\FIRM_007"},
        {"DSQ=SERVER", true, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto database = c.dataSource ? DatabaseOfDataSource(c.name) : DatabaseOfTableFile(c.name);
        // Both sides are optionals, so a name that resolves when it shouldn't fails just like one
        // that resolves to the wrong database.
        EXPECT_EQ(database ? std::optional(database->Name()) : std::nullopt, c.database) << c.name;
    }
}

class CatalogueTest : public TempCatalogueTest {};

TEST_F(CatalogueTest, WithAFirmTheTableAndSqlShareOneTransaction) {
    Catalogue firm(Config(1, 7));
    RubFinTable rubfin;
    Table& table = firm.Open(rubfin);
    Connection& sql = firm.DataSource("DSQ=QZSRV:DAT\\FIRM_007");
    // The addresses are compared because only the same Connection object can put the table's
    // writes and the SQL in one transaction.
    ASSERT_EQ(&table.Database(), &sql);
    EXPECT_EQ(table.Location().schema, "root");  // created in the root database, its folder's

    sql.Begin();
    rubfin.Set(1, 1, 0, "in transaction");
    ASSERT_TRUE(table.Insert(rubfin));
    {
        // The uncommitted row is visible here because the query runs on the connection that wrote
        // it. The block ends the statement before the rollback.
        Statement count = sql.Prepare("SELECT COUNT(*) FROM RubFin");
        ASSERT_TRUE(count.Step());
        EXPECT_EQ(count.ColumnInt(0), 1);
    }
    ASSERT_TRUE(sql.Rollback());
    // The insert went through the table and the rollback through the connection, so 0 shows that
    // the one covers the other.
    EXPECT_EQ(table.CountAll(), 0);
    EXPECT_TRUE(std::filesystem::exists(root_ / "srv" / "DAT" / "velta.db"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "srv" / "DAT" / "FIRM_007" / "velta.db"));
}

TEST_F(CatalogueTest, TransactionsNestThroughSavepoints) {
    RubFinTable rubfin;
    Table& table = catalogue().Open(rubfin);
    Connection& db = table.Database();
    db.Begin();
    rubfin.Set(1, 1, 0, "outer");
    ASSERT_TRUE(table.Insert(rubfin));
    // The second Begin opens a level inside the first. The Rollback below ends only that level, so
    // "inner" goes and "outer" stays for the Commit.
    db.Begin();
    rubfin.Set(2, 1, 0, "inner");
    ASSERT_TRUE(table.Insert(rubfin));
    EXPECT_EQ(db.TransactionDepth(), 2u);
    ASSERT_TRUE(db.Rollback());
    ASSERT_TRUE(db.Commit());
    // No level is open any more, so a further Commit answers false.
    EXPECT_FALSE(db.Commit());
    EXPECT_EQ(table.CountAll(), 1);
}

// SQLite may end a transaction itself (a full disk, an I/O error): nothing more is written under
// any level of it, no savepoint begun then turns into a transaction of its own that a release would
// commit, and every level of it is ended as rolled back.
TEST_F(CatalogueTest, ATransactionTheDatabaseEndedTakesEveryLevelOfItWithIt) {
    RubFinTable rubfin;
    Table& table = catalogue().Open(rubfin);
    Connection& db = table.Database();
    db.Begin();
    db.Begin();
    rubfin.Set(1, 1, 0, "lost");
    ASSERT_TRUE(table.Insert(rubfin));
    // Sent straight to SQLite, past the Connection, which still counts two levels while the
    // database has none.
    sqlite3_exec(db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);  // as SQLite's own rollback
    EXPECT_THROW(db.Begin(), StorageError);
    // Each level still has to be ended by its owner. Commit must answer false because its writes
    // are lost; Rollback of the outer level can answer true, since the rows are gone as asked.
    EXPECT_FALSE(db.Commit()) << "the savepoint's writes are gone";
    EXPECT_THROW(db.Begin(), StorageError) << "the outer level is still to be ended";
    EXPECT_TRUE(db.Rollback());
    EXPECT_EQ(db.TransactionDepth(), 0u);
    EXPECT_EQ(table.CountAll(), 0);
    // With the depth back at 0 the connection must work as before, and only the row written now is
    // counted.
    db.Begin();
    rubfin.Set(2, 1, 0, "after");
    ASSERT_TRUE(table.Insert(rubfin));
    EXPECT_TRUE(db.Commit());
    EXPECT_EQ(table.CountAll(), 1);
}

TEST_F(CatalogueTest, LocalAndTemporaryTablesLiveApart) {
    RubFinTable local("LocRub", "QZLOC:\\TMP\\LOCRUB.DT");
    Table& localTable = catalogue().Open(local);
    EXPECT_EQ(localTable.Database().File(), root_ / "loc" / "velta.db");

    RubFinTable temporary("TRubFin", "QZSRV:DAT\\TRUBFIN.DT");
    // The name points to the server folder, but the flag puts the table in SQLite's temp schema.
    Table& tempTable = catalogue().Open(temporary, kOpenTemporary);
    temporary.Set(1, 1, 0, "scratch");
    ASSERT_TRUE(tempTable.Insert(temporary));
    EXPECT_EQ(tempTable.Location().schema, "temp");
    ASSERT_TRUE(catalogue().Close(temporary));
    EXPECT_FALSE(catalogue().Close(temporary));
    EXPECT_EQ(catalogue().Find(temporary), nullptr);
    // The same name opens again with no rows, so "scratch" did not outlive the Close.
    EXPECT_EQ(catalogue().Open(temporary, kOpenTemporary).CountAll(), 0);  // dropped at the last close
}

// A keyed read of a large data set would scan every row without the store's index.
TEST_F(CatalogueTest, AnIndexDefinedOnATemporaryTableIsOneTheStoreHasWhenReadThrough) {
    RubFinTable temporary("TRubFin", "QZSRV:DAT\\TRUBFIN.DT");
    Table& table = catalogue().Open(temporary, kOpenTemporary);
    ASSERT_TRUE(table.DefineIndex(6, "RubFin_RecRcd, RubFin_Sm"));
    ASSERT_TRUE(table.SetIndex(6));
    // The table is empty, so the read finds nothing; it is made so that index 6 has been read
    // through before the check below.
    EXPECT_FALSE(table.GetKey(temporary));
    {
        Statement index = table.Database().Prepare("SELECT COUNT(*) FROM pragma_index_list(?1, ?2) WHERE name = ?3");
        // The second argument names the schema, so the index is looked up on the temporary table
        // and not on one of the same name in a database file.
        index.Bind(1, table.Name()).Bind(2, table.Location().schema).Bind(3, table.Name() + "_index6");
        ASSERT_TRUE(index.Step());
        EXPECT_EQ(index.ColumnInt(0), 1);
    }  // a statement still open would hold the table
    EXPECT_TRUE(catalogue().Close(temporary));
}

TEST_F(CatalogueTest, AnExistingTableMustHaveEveryFieldsColumn) {
    // The table is made before the first Open with only two columns, so Open meets an existing
    // table and must name the first field it misses.
    catalogue().WorkConnection().Execute("CREATE TABLE RubFin (bookmark INTEGER PRIMARY KEY, RubFin_Rcd INTEGER)");
    RubFinTable rubfin;
    try {
        catalogue().Open(rubfin);
        FAIL() << "no error";
    } catch (const StorageError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "table RubFin in " + (root_ / "srv" / "DAT" / "velta.db").string() + " has no column RubFin_RecRcd");
    }
    // A failed Open must leave no half-opened table behind for Find to return.
    EXPECT_EQ(catalogue().Find(rubfin), nullptr);
}

TEST_F(CatalogueTest, AMalformedIndexDefinitionIsRefused) {
    static const uint8_t kBadIndexes[] = {1, 1, 0x01, 9};
    RubFinTable rubfin;
    // The definitions are swapped before Open, which has to check them and refuse with the table,
    // the index and the wrong position in its message.
    rubfin.Descriptor().indexes = kBadIndexes;
    try {
        catalogue().Open(rubfin);
        FAIL() << "no error";
    } catch (const StorageError& error) {
        EXPECT_STREQ(error.what(), "index definitions of RubFin: index 1 names position 9, which is no data field");
    }
}

}  // namespace
}  // namespace velta::storage::testing
