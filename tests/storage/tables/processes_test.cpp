// Two processes on one catalogue: record locks, record numbers and a writer killed mid-transaction.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "rubfin_table.h"
#include "storage/record_numbers.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

// Tests the storage with a second station running in a child process, which opens its own
// Catalogue from Config(2) while the parent uses the fixture's. The two sides keep in step through
// a channel of integers: the parent sends commands or a start signal, and the child sends back
// bookmarks, results or the record numbers it kept. Lock tests go strictly by request and reply,
// number tests let both sides write at once and compare afterwards, and the kill test ends the
// child while its transaction is open.
enum Command : int64_t { kUnlock = 1, kLock = 2, kGo = 3 };

class ProcessesTest : public TempCatalogueTest {};

TEST_F(ProcessesTest, ALockOfAnotherStationHoldsUntilReleasedOrItsProcessDies) {
    ChildProcess station2([this](const Channel& parent) {
        Catalogue catalogue(Config(2));
        RubFinTable rubfin;
        Table& table = catalogue.Open(rubfin);
        rubfin.Set(1, 1, 0, "locked");
        // The lock is taken before the bookmark is sent, so once the parent has the bookmark it
        // can count on the record being both stored and locked.
        if (!table.Insert(rubfin) || !table.LockCurrent()) return 1;
        const int64_t bookmark = *table.Bookmark();
        parent.Send(bookmark);
        // The loop has no exit of its own; the child serves commands until the parent kills it.
        for (;;) {
            const int64_t command = parent.Receive();
            // The bool result travels as 1 or 0. Any command other than kUnlock is handled as a
            // lock request.
            parent.Send(command == kUnlock ? table.UnlockAt(bookmark) : table.LockAt(bookmark));
        }
    });
    const int64_t bookmark = station2.channel().Receive();

    RubFinTable rubfin;
    Table& table = catalogue().Open(rubfin);
    EXPECT_TRUE(table.IsLockedAt(bookmark));
    EXPECT_FALSE(table.LockAt(bookmark));
    // LockCurrent and UnlockCurrent act on the current record, so the parent must first stand on
    // the bookmark.
    ASSERT_TRUE(table.GotoBookmark(rubfin, bookmark));
    EXPECT_FALSE(table.LockCurrent());
    EXPECT_FALSE(table.UnlockCurrent());  // not ours to release
    EXPECT_TRUE(table.IsLockedAt(bookmark));

    station2.channel().Send(kUnlock);
    // Waiting for the reply ensures that the release has happened before the parent looks at the
    // lock.
    EXPECT_EQ(station2.channel().Receive(), 1);
    EXPECT_FALSE(table.IsLockedAt(bookmark));
    EXPECT_TRUE(table.LockCurrent());
    EXPECT_TRUE(table.LockCurrent());  // taking our own lock again
    station2.channel().Send(kLock);
    // This process holds the lock at this point, so the other station's attempt must report 0.
    EXPECT_EQ(station2.channel().Receive(), 0);
    EXPECT_TRUE(table.UnlockCurrent());

    station2.channel().Send(kLock);
    EXPECT_EQ(station2.channel().Receive(), 1);
    EXPECT_FALSE(table.LockCurrent());
    station2.Kill();
    // The child must be gone before the lock is checked, otherwise the result would depend on how
    // quickly the kill takes effect.
    station2.Wait();
    EXPECT_FALSE(table.IsLockedAt(bookmark));
    EXPECT_TRUE(table.LockCurrent());
}

TEST_F(ProcessesTest, RecordNumbersAreNeverHandedOutTwice) {
    constexpr int kDraws = 100;
    // Each process draws numbers and inserts a record under each, at the same time.
    auto draw = [](Catalogue& catalogue, const std::function<void(int64_t)>& report) {
        RubFinTable rubfin;
        Table& table = catalogue.Open(rubfin);
        for (int i = 0; i < kDraws; ++i) {
            const int64_t number = NextRecordNumber(table);
            rubfin.Set(static_cast<int32_t>(number), 1, 0, "");
            if (!table.Insert(rubfin)) return false;
            report(number);
        }
        return true;
    };
    ChildProcess station2([&](const Channel& parent) {
        Catalogue catalogue(Config(2));
        // The child opens its catalogue and then waits, so that both sides begin drawing at about
        // the same time.
        parent.Receive();
        return draw(catalogue, [&](int64_t number) { parent.Send(number); }) ? 0 : 1;
    });

    std::vector<int64_t> numbers;
    RubFinTable rubfin;
    Table& table = catalogue().Open(rubfin);
    station2.channel().Send(kGo);
    ASSERT_TRUE(draw(catalogue(), [&](int64_t number) { numbers.push_back(number); }));
    // All the child's numbers are received before Wait, so the child can finish even if its sends
    // have to wait for a reader.
    for (int i = 0; i < kDraws; ++i) numbers.push_back(station2.channel().Receive());
    ASSERT_EQ(station2.Wait(), 0);
    // A set drops duplicates, so it holds 200 numbers only if none of the 2 * 100 draws was
    // repeated.
    EXPECT_EQ(std::set<int64_t>(numbers.begin(), numbers.end()).size(), 2u * kDraws);
    EXPECT_EQ(table.CountAll(), 2 * kDraws);

    // The record with the highest number goes; its number does not come back.
    table.SetIndex(1);
    table.Bottom();
    ASSERT_TRUE(table.Prev(rubfin));
    const int32_t highest = rubfin.rcd;
    ASSERT_TRUE(table.Delete());
    // Taking the highest number in the table plus one would give the deleted number again; the
    // result shows that the count is kept apart from the records.
    EXPECT_EQ(NextRecordNumber(table), highest + 1);
}

TEST_F(ProcessesTest, RecordNumbersDrawnInBlocksByTwoWritingStationsNeverRepeat) {
    constexpr int kRuns = 20;
    constexpr int kRecords = 30;
    // Each run is one transaction with a savepoint per record, every fourth record rolled back (the
    // first of them as it reserves a block), as an import runs; both stations run at the same time
    // and report the numbers they kept.
    auto write = [](Catalogue& catalogue, const std::function<void(int64_t)>& report) {
        RubFinTable rubfin;
        Table& table = catalogue.Open(rubfin);
        Connection& db = table.Database();
        for (int run = 0; run < kRuns; ++run) {
            // This opens the outer transaction; the Begin inside the loop nests within it, so a
            // Rollback there undoes one record and not the whole run.
            db.Begin();
            std::vector<int64_t> kept;
            for (int record = 0; record < kRecords; ++record) {
                db.Begin();
                const int64_t number = NextRecordNumber(table);
                rubfin.Set(static_cast<int32_t>(number), 1, 0, "");
                if (!table.Insert(rubfin)) return false;
                // Records 3, 7, 11 and so on up to 27 are rolled back, which is 7 of the 30.
                if (record % 4 == 3) {
                    db.Rollback();
                } else if (db.Commit()) {
                    kept.push_back(number);
                } else {
                    return false;
                }
            }
            if (!db.Commit()) return false;
            // Numbers are reported only after the outer commit, because until then their records
            // could still be lost.
            for (const int64_t number : kept) report(number);
        }
        return true;
    };
    ChildProcess station2([&](const Channel& parent) {
        Catalogue catalogue(Config(2));
        parent.Receive();
        return write(catalogue, [&](int64_t number) { parent.Send(number); }) ? 0 : 1;
    });

    std::vector<int64_t> numbers;
    RubFinTable rubfin;
    Table& table = catalogue().Open(rubfin);
    station2.channel().Send(kGo);
    ASSERT_TRUE(write(catalogue(), [&](int64_t number) { numbers.push_back(number); }));
    // Integer division gives 30 / 4 = 7, so 23 records stay per run and 20 * 23 = 460 per station.
    constexpr int kKept = kRuns * (kRecords - kRecords / 4);
    for (int i = 0; i < kKept; ++i) numbers.push_back(station2.channel().Receive());
    ASSERT_EQ(station2.Wait(), 0);
    EXPECT_EQ(std::set<int64_t>(numbers.begin(), numbers.end()).size(), 2u * kKept);
    // With 920 records in all, this also shows that no rolled-back insert stayed behind.
    EXPECT_EQ(table.CountAll(), 2 * kKept);
    // The blocks' unused numbers went back: the next number follows the highest kept.
    EXPECT_EQ(NextRecordNumber(table), *std::max_element(numbers.begin(), numbers.end()) + 1);
}

TEST_F(ProcessesTest, AWriterKilledMidTransactionLosesNothingCommittedAndLeavesNoPart) {
    constexpr int kCommitted = 10;
    ChildProcess writer([this](const Channel& parent) {
        Catalogue catalogue(Config(2));
        RubFinTable rubfin;
        Table& table = catalogue.Open(rubfin);
        // No transaction is open here, so each insert is committed by itself and must survive the
        // kill.
        for (int32_t rcd = 1; rcd <= kCommitted; ++rcd) {
            rubfin.Set(rcd, 1, 0, "committed", int64_t{rcd} * 100);
            if (!table.Insert(rubfin)) return 1;
        }
        // A tiny page cache spills the open transaction's pages into the WAL before the kill.
        table.Database().Execute("PRAGMA cache_size = 4");
        table.Database().Begin();
        table.SetIndex(1);
        table.Top();
        while (table.Next(rubfin)) {
            // Every committed sum is overwritten inside the transaction, so any leaked change
            // would show as -1 below. The number is left alone, which keeps the scan of index 1 in
            // order.
            rubfin.sum = -1;
            if (!table.Update(rubfin)) return 1;
        }
        for (int32_t rcd = kCommitted + 1; rcd <= 2000; ++rcd) {
            rubfin.Set(rcd, 2, 0, "uncommitted", 0);
            if (!table.Insert(rubfin)) return 1;
        }
        parent.Send(kGo);
        // The child stays here until it is killed. Returning would destroy the catalogue in an
        // orderly way, and the transaction would not be cut off.
        pause();
        return 0;
    });
    ASSERT_EQ(writer.channel().Receive(), kGo);
    writer.Kill();
    writer.Wait();

    RubFinTable rubfin;
    // SQLite ignores WAL frames that no commit record follows, so the spilled pages must not be
    // visible to this station.
    Table& table = catalogue().Open(rubfin);
    Statement check = table.Database().Prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    // SQLite answers with the single row "ok" when it finds no damage.
    EXPECT_EQ(std::get<std::string>(check.Column(0)), "ok");
    EXPECT_EQ(table.CountAll(), kCommitted);
    table.SetIndex(1);
    table.Top();
    for (int32_t rcd = 1; rcd <= kCommitted; ++rcd) {
        ASSERT_TRUE(table.Next(rubfin));
        EXPECT_EQ(rubfin.rcd, rcd);
        EXPECT_EQ(rubfin.sum, rcd * 100);
    }
}

}  // namespace
}  // namespace velta::storage::testing
