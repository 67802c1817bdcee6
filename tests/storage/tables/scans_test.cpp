// Scans through the table service while a module's call runs: what a scan sees of another
// process's commits, checkpoints once control is back in the host, and changes of the current
// record during a scan.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "child_process.h"
#include "core/host.h"
#include "core/module_call.h"
#include "rubfin_table.h"
#include "tables/base_service.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

using host::ModuleCall;
using Numbers = std::vector<int32_t>;

constexpr int64_t kCheckpoint = -1;

// Station 2: a positive command commits a record of that number (answer 1 when stored);
// kCheckpoint checkpoints the log and answers SQLite's busy flag and the log's frames left.
int Station2(CatalogueConfig config, const Channel& parent) {
    config.busyTimeout = std::chrono::milliseconds(200);  // a blocked checkpoint answers busy soon
    Catalogue catalogue(config);
    RubFinTable rubfin;
    for (;;) {
        const int64_t command = parent.Receive();
        // Opened after a command has arrived: by then the parent has opened and seeded the table,
        // since it sends nothing before Start returns.
        Table& table = catalogue.Open(rubfin);
        if (command != kCheckpoint) {
            // The sum is left at its default 0, which tells these records from the seeded ones.
            rubfin.Set(static_cast<int32_t>(command), 2, 0, "station 2");
            parent.Send(table.Insert(rubfin) ? 1 : 0);
            continue;
        }
        // TRUNCATE waits for readers of the log and, when it succeeds, empties it, so success
        // answers 0 for both columns read below; a read left open by the parent would give busy 1.
        Statement checkpoint = table.Database().Prepare("PRAGMA wal_checkpoint(TRUNCATE)");
        if (!checkpoint.Step()) return 1;
        parent.Send(checkpoint.ColumnInt(0));
        parent.Send(checkpoint.ColumnInt(1));
    }
}

class ScansTest : public TempCatalogueTest {
protected:
    // The host comes after any child is forked.
    void Start(const Numbers& numbers) {
        host::HostConfig config;
        config.dataRoot = root_;
        config.firm = 0;
        host_ = std::make_unique<host::Host>(config);
        ASSERT_EQ(Service().Open(Rubfin(), 2), 1);
        // Index 1 is on the record number, so scans run in number order whatever order the records
        // were inserted in.
        Service().SetIndex(Rubfin(), 1);
        Seed(numbers);
    }
    // Replaces the table's contents, so a test can seed again for each case. Number 3 gets the sum
    // 300, that is 3.00 with two decimals.
    void Seed(const Numbers& numbers) {
        Service().DeleteAll(Rubfin());
        for (int32_t rcd : numbers) {
            rubfin_.Set(rcd, 1, 0, "seeded", int64_t{rcd} * 100);
            ASSERT_EQ(Service().Insert(Rubfin()), 1);
        }
    }
    host::BaseServiceObject& Service() { return host_->tables(); }
    TableDescr* Rubfin() { return &rubfin_.Descriptor(); }
    bool Next() { return Service().Next(Rubfin()) != 0; }
    // The records in the order of index 1, read outside any module's call: number and sum.
    std::vector<std::pair<int32_t, int64_t>> Stored() {
        std::vector<std::pair<int32_t, int64_t>> stored;
        // Top stands before the first record and the first Next reads it. This moves the position
        // and overwrites rubfin_, so it belongs after a scan, not inside one.
        Service().Top(Rubfin());
        while (Next()) stored.emplace_back(rubfin_.rcd, rubfin_.sum);
        return stored;
    }
    void ExpectNoNotes() { EXPECT_EQ(host_->transcript().Render().find("table service:"), std::string::npos); }

    // Declared before host_, so it is destroyed after the host that was given its descriptor.
    RubFinTable rubfin_;
    std::unique_ptr<host::Host> host_;
};

TEST_F(ScansTest, AScanSeesARecordAnotherProcessCommittedBeforeTheModuleIsEnteredAgain) {
    ChildProcess station2([this](const Channel& parent) { return Station2(Config(2), parent); });
    Start({1, 2, 3, 5});
    Numbers seen;
    {
        ModuleCall call(*host_);
        Service().Top(Rubfin());
        // The count is tested before Next, so the loop stops after 1 and 2 without reading a third
        // record that seen would then miss.
        for (int i = 0; i < 2 && Next(); ++i) seen.push_back(rubfin_.rcd);
    }
    station2.channel().Send(4);
    ASSERT_EQ(station2.channel().Receive(), 1);
    {
        // No Top here: the scan goes on from record 2 in a new call, and must find 4 between 3 and
        // 5.
        ModuleCall call(*host_);
        while (Next()) seen.push_back(rubfin_.rcd);
    }
    EXPECT_EQ(seen, (Numbers{1, 2, 3, 4, 5}));
    ExpectNoNotes();
}

TEST_F(ScansTest, AScanNeverBlocksACheckpointOnceControlIsBackInTheHost) {
    ChildProcess station2([this](const Channel& parent) { return Station2(Config(2), parent); });
    Start({1, 2, 3, 5});
    // Takes three answers in the order Station2 sends them: stored, busy flag, frames. Numbers 10
    // and 11 sort after the seeded ones, so the scan still meets 2 and 3 next.
    auto expectCheckpoint = [&](int32_t committed) {
        station2.channel().Send(committed);  // something in the log to checkpoint
        ASSERT_EQ(station2.channel().Receive(), 1);
        station2.channel().Send(kCheckpoint);
        EXPECT_EQ(station2.channel().Receive(), 0) << "busy";
        EXPECT_EQ(station2.channel().Receive(), 0) << "frames left in the log";
    };
    // Outside any module's call a move leaves nothing open.
    Service().Top(Rubfin());
    ASSERT_TRUE(Next());
    expectCheckpoint(10);
    {
        // The read this move needs must be closed when the call ends at the brace; left open, it
        // would hold up the checkpoint that follows.
        ModuleCall call(*host_);
        ASSERT_TRUE(Next());
        EXPECT_EQ(rubfin_.rcd, 2);
    }
    expectCheckpoint(11);
    {
        ModuleCall call(*host_);
        ASSERT_TRUE(Next());
        EXPECT_EQ(rubfin_.rcd, 3);
    }
    ExpectNoNotes();
}

TEST_F(ScansTest, ChangesOfTheCurrentRecordDuringAScanNeitherRepeatNorSkipARecord) {
    enum class Change { kUpdate, kDelete, kDeleteEven };
    const struct {
        const char* name;
        Change change;
        bool forward;
    } cases[] = {
        {"update each, forward", Change::kUpdate, true},
        {"update each, backward", Change::kUpdate, false},
        {"delete each, forward", Change::kDelete, true},
        {"delete each, backward", Change::kDelete, false},
        {"delete every other, forward", Change::kDeleteEven, true},
        {"delete every other, backward", Change::kDeleteEven, false},
    };
    const Numbers numbers = {1, 2, 3, 4, 5, 6, 7, 8};
    Start({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seed(numbers);
        Numbers seen;
        {
            ModuleCall call(*host_);
            // Top and Bottom stand outside the records, so the first move reads 1 or 8.
            c.forward ? Service().Top(Rubfin()) : Service().Bottom(Rubfin());
            while (c.forward ? Service().Next(Rubfin()) : Service().Prev(Rubfin())) {
                seen.push_back(rubfin_.rcd);
                if (c.change == Change::kUpdate) {
                    // Differs from the seeded sum, 301 against 300 for record 3, so the update has
                    // something to write.
                    rubfin_.sum = rubfin_.rcd * 100 + 1;
                    ASSERT_EQ(Service().Update(Rubfin()), 1);
                } else if (c.change == Change::kDelete || rubfin_.rcd % 2 == 0) {
                    // Reached for each record with kDelete, and for 2, 4, 6 and 8 with
                    // kDeleteEven. The next move must then start from a record that is gone.
                    ASSERT_EQ(Service().Delete(Rubfin()), 1);
                }
            }
        }
        EXPECT_EQ(seen, c.forward ? numbers : Numbers(numbers.rbegin(), numbers.rend()));
        std::vector<std::pair<int32_t, int64_t>> expected;
        // kDelete adds nothing, so an empty table is expected; kDeleteEven leaves 1, 3, 5 and 7
        // with their seeded sums.
        for (int32_t rcd : numbers) {
            if (c.change == Change::kUpdate) expected.emplace_back(rcd, rcd * 100 + 1);
            if (c.change == Change::kDeleteEven && rcd % 2 != 0) expected.emplace_back(rcd, rcd * 100);
        }
        EXPECT_EQ(Stored(), expected);
    }
    ExpectNoNotes();
}

TEST_F(ScansTest, AnUpdateDuringAScanIsStoredAfterAnotherProcessCommitted) {
    ChildProcess station2([this](const Channel& parent) { return Station2(Config(2), parent); });
    Start({1, 2, 3, 5});
    Numbers seen;
    {
        ModuleCall call(*host_);
        Service().Top(Rubfin());
        ASSERT_TRUE(Next());
        ASSERT_TRUE(Next());
        // Committed while the call is open and the position is on 2. In WAL mode SQLite refuses to
        // turn a read begun before this commit into a write, so the update below fails if it still
        // rests on such a read.
        station2.channel().Send(4);
        ASSERT_EQ(station2.channel().Receive(), 1);
        rubfin_.sum = 77;
        EXPECT_EQ(Service().Update(Rubfin()), 1);
        while (Next()) seen.push_back(rubfin_.rcd);
    }
    EXPECT_EQ(seen, (Numbers{3, 4, 5}));
    EXPECT_EQ(Stored(), (std::vector<std::pair<int32_t, int64_t>>{{1, 100}, {2, 77}, {3, 300}, {4, 0}, {5, 500}}));
    ExpectNoNotes();
}

// A row filter that hides the records of even number, and one that shows every record.
const RubFinTable* g_filtered = nullptr;
// The record is read through g_filtered, which must point at the scanned object before a scan
// starts. Commands other than the row filter get 0.
int SkipEven(TableDescr*, int command, int) {
    if (command != kHandlerRowFilter) return 0;
    return g_filtered->rcd % 2 == 0 ? kRowSkipped : kRowShown;
}
int ShowAll(TableDescr*, int, int) { return kRowShown; }

TEST_F(ScansTest, NavigationPassesOverTheRowsTheTablesHandlerSkips) {
    const struct {
        const char* name;
        TableHandler handler;
        bool enabled;
        Numbers forward;
    } cases[] = {
        {"even ones skipped", SkipEven, true, {1, 3, 5}},
        {"every one shown", ShowAll, true, {1, 2, 3, 4, 5, 6}},
        {"the handler switched off", SkipEven, false, {1, 2, 3, 4, 5, 6}},
        {"no handler", nullptr, true, {1, 2, 3, 4, 5, 6}},
    };
    Start({1, 2, 3, 4, 5, 6});
    g_filtered = &rubfin_;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Service().SetHandler(Rubfin(), c.handler), 1);
        Service().EnableHandler(Rubfin(), c.enabled ? 1 : 0);
        Numbers forward, backward;
        Service().Top(Rubfin());
        while (Next()) forward.push_back(rubfin_.rcd);
        Service().Bottom(Rubfin());
        while (Service().Prev(Rubfin()) != 0) backward.push_back(rubfin_.rcd);
        EXPECT_EQ(forward, c.forward);
        EXPECT_EQ(backward, Numbers(c.forward.rbegin(), c.forward.rend()));
    }
    ExpectNoNotes();
}

}  // namespace
}  // namespace velta::storage::testing
