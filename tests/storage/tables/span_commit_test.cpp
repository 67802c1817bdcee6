// A transaction writing into a firm's file and the root's, whose commit reaches the firm's file and
// fails in the root's: the root's part is finished at once, or by the next write transaction or the
// next start when the root's file keeps failing; never twice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "storage/span_commit.h"
#include "storage/storage_error.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

// The root's WAL file fails its writes as a full disk would, the next `g_rootWalFailures` of them.
int g_rootWalFailures = 0;
std::string g_rootWal;
const sqlite3_io_methods* g_realMethods = nullptr;
sqlite3_io_methods g_failingMethods;
sqlite3_vfs* g_realVfs = nullptr;
sqlite3_vfs g_failingVfs;

int FailingWrite(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
    if (g_rootWalFailures > 0) {
        --g_rootWalFailures;
        return SQLITE_FULL;
    }
    return g_realMethods->xWrite(file, data, size, offset);
}

int OpenFailing(sqlite3_vfs* /*vfs*/, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int code = g_realVfs->xOpen(g_realVfs, name, file, flags, outFlags);
    if (code != SQLITE_OK || name == nullptr || g_rootWal != name || file->pMethods == nullptr) return code;
    g_realMethods = file->pMethods;
    g_failingMethods = *file->pMethods;
    g_failingMethods.xWrite = FailingWrite;
    file->pMethods = &g_failingMethods;
    return code;
}

class SpanCommitTest : public TempCatalogueTest {
protected:
    void SetUp() override {
        g_realVfs = sqlite3_vfs_find(nullptr);
        g_failingVfs = *g_realVfs;
        g_failingVfs.zName = "velta-failing-root";
        g_failingVfs.xOpen = OpenFailing;
        ASSERT_EQ(sqlite3_vfs_register(&g_failingVfs, 1), SQLITE_OK);
        g_rootWal = std::filesystem::absolute(root_ / "srv" / "DAT" / "velta.db-wal").string();
        station_ = std::make_unique<Catalogue>(Config(1, 7));
        Connection& files = station_->WorkConnection();
        files.Execute(
            "CREATE TABLE main.days (bookmark INTEGER PRIMARY KEY, day TEXT);"
            "CREATE TABLE root.obligations (bookmark INTEGER PRIMARY KEY, day TEXT, sum REAL)");
    }
    void TearDown() override {
        g_rootWalFailures = 0;
        station_.reset();
        sqlite3_vfs_unregister(&g_failingVfs);
    }

    // The closing of a day: the day in the firm's file, its obligation in the root's.
    static void WriteDay(Connection& files, int day) {
        files.Begin();
        files.Prepare("INSERT INTO days (bookmark, day) VALUES (?1, 'day')").Bind(1, int64_t{day}).Run();
        files.Prepare("INSERT INTO obligations (bookmark, day, sum) VALUES (?1, 'day', 1.5)")
            .Bind(1, int64_t{day})
            .Run();
        ASSERT_TRUE(files.Commit());
    }

    static int64_t Count(Connection& files, const std::string& table) {
        Statement count = files.Prepare("SELECT count(*) FROM " + table);
        count.Step();
        return std::get<int64_t>(count.Column(0));
    }

    std::unique_ptr<Catalogue> station_;  // firm 7
};

TEST_F(SpanCommitTest, ARootPartThatFailsOnceIsFinishedAtOnceAndTheCommitIsDone) {
    Connection& files = station_->WorkConnection();
    g_rootWalFailures = 1;
    WriteDay(files, 1);
    EXPECT_EQ(g_rootWalFailures, 0);  // the root's part did fail
    EXPECT_EQ(Count(files, "main.days"), 1);
    EXPECT_EQ(Count(files, "root.obligations"), 1);
}

TEST_F(SpanCommitTest, ARootPartStillFailingIsFinishedByTheNextWriteOrStartAndOnlyOnce) {
    for (const bool byStart : {false, true}) {
        SCOPED_TRACE(byStart ? "the next start" : "the next write");
        Connection& files = station_->WorkConnection();
        files.Execute("DELETE FROM main.days; DELETE FROM root.obligations");
        g_rootWalFailures = 1'000'000;
        files.Begin();
        files.Execute(
            "INSERT INTO days (bookmark, day) VALUES (1, 'day'); "
            "INSERT INTO obligations (bookmark, day, sum) VALUES (1, 'day', 1.5)");
        EXPECT_THROW(files.Commit(), StorageError);
        g_rootWalFailures = 0;
        EXPECT_EQ(Count(files, "main.days"), 1);
        EXPECT_EQ(Count(files, "root.obligations"), 0);  // until it is finished

        if (byStart) {
            Catalogue next(Config(2, 7));  // another station, as it starts
            EXPECT_EQ(Count(next.WorkConnection(), "root.obligations"), 1);
        } else {
            files.Begin();
            EXPECT_EQ(Count(files, "root.obligations"), 1);
            EXPECT_TRUE(files.Commit());
        }
        // Applied once: another write and another start find nothing to redo.
        WriteDay(files, 2);
        files.Begin();
        EXPECT_TRUE(files.Commit());
        Catalogue later(Config(3, 7));
        EXPECT_EQ(Count(later.WorkConnection(), "root.obligations"), 2);
        EXPECT_EQ(Count(files, "main." + std::string(kSpanRedoTable)), 0);
    }
}

TEST_F(SpanCommitTest, AWriteIntoOneFileLeavesNoRedoRecord) {
    Connection& files = station_->WorkConnection();
    files.Begin();
    files.Execute("INSERT INTO obligations (bookmark, day, sum) VALUES (1, 'day', 1.5)");
    ASSERT_TRUE(files.Commit());
    files.Begin();
    files.Execute("INSERT INTO days (bookmark, day) VALUES (1, 'day')");
    ASSERT_TRUE(files.Commit());
    Statement redo = files.Prepare("SELECT count(*) FROM main.sqlite_schema WHERE name = ?1");
    redo.Bind(1, std::string(kSpanRedoTable)).Step();
    EXPECT_EQ(std::get<int64_t>(redo.Column(0)), 0);
}

}  // namespace
}  // namespace velta::storage::testing
