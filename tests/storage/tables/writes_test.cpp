// Inserts and updates: what an update writes, and where the position stands after a write.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "rubfin_table.h"
#include "storage/write_faults.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

enum Command : int64_t { kGo = 1 };

// Records 1..6: commitment 10 for odd numbers, 20 for even ones; the sum is the number * 100.
class WritesTest : public TempCatalogueTest {
protected:
    void Seed() {
        table_ = &catalogue().Open(rubfin_);
        for (int32_t rcd = 1; rcd <= 6; ++rcd) {
            rubfin_.Set(rcd, rcd % 2 ? 10 : 20, 0, "N" + std::to_string(rcd), int64_t{rcd} * 100);
            ASSERT_TRUE(table_->Insert(rubfin_));
        }
    }

    bool Find(uint32_t index, int32_t rcd, int32_t recRcd) {
        table_->SetIndex(index);
        rubfin_.rcd = rcd;
        rubfin_.recRcd = recRcd;
        return table_->GetKey(rubfin_);
    }

    std::string Row(int32_t rcd) {
        Statement row =
            table_->Database().Prepare("SELECT RubFin_NmrR || ' ' || RubFin_Sm FROM RubFin WHERE RubFin_Rcd = ?");
        row.Bind(1, int64_t{rcd});
        return row.Step() ? std::get<std::string>(row.Column(0)) : "";
    }

    // The other station, once told to go: finds record `rcd` by number, applies `change` and
    // answers whether both worked.
    template <class Change>
    ChildProcess OtherStation(int32_t rcd, Change change) {
        return ChildProcess([this, rcd, change](const Channel& parent) {
            if (parent.Receive() != kGo) return 1;
            Catalogue catalogue(Config(2));
            RubFinTable rubfin;
            Table& table = catalogue.Open(rubfin);
            table.SetIndex(1);
            rubfin.rcd = rcd;
            parent.Send(table.GetKey(rubfin) && change(table, rubfin) ? 1 : 0);
            return 0;
        });
    }

    RubFinTable rubfin_;
    Table* table_ = nullptr;
};

TEST_F(WritesTest, AnUpdateKeepsAnotherStationsChangeToAnotherColumnOfTheRecord) {
    ChildProcess station2 = OtherStation(3, [](Table& table, RubFinTable& rubfin) {
        rubfin.SetNumber("theirs");
        return table.Update(rubfin);
    });
    Seed();
    ASSERT_TRUE(Find(1, 3, 0));  // read before the other station changes the number

    station2.channel().Send(kGo);
    ASSERT_EQ(station2.channel().Receive(), 1);
    EXPECT_EQ(station2.Wait(), 0);

    rubfin_.sum = 550;
    ASSERT_TRUE(table_->Update(rubfin_));
    EXPECT_EQ(Row(3), "theirs 5.5");
}

TEST_F(WritesTest, AnUpdateThatChangesNothingWritesNothingAndSucceeds) {
    Seed();
    ASSERT_TRUE(Find(1, 2, 0));
    table_->Database().Execute("UPDATE RubFin SET RubFin_NmrR = 'by SQL' WHERE RubFin_Rcd = 2");
    // Any write now fails as on a full disk.
    FailWriteAt(table_->Database().Handle(), 1);
    EXPECT_TRUE(table_->Update(rubfin_));
    FailWriteAt(table_->Database().Handle(), 0);
    EXPECT_EQ(Row(2), "by SQL 2.0");
}

// Writing nothing must not hide that the record is gone: the update fails as any update of a
// deleted record does.
TEST_F(WritesTest, AnUpdateThatChangesNothingFailsWhenAnotherStationDeletedTheRecord) {
    ChildProcess station2 = OtherStation(4, [](Table& table, RubFinTable&) { return table.Delete(); });
    Seed();
    ASSERT_TRUE(Find(1, 4, 0));

    station2.channel().Send(kGo);
    ASSERT_EQ(station2.channel().Receive(), 1);
    EXPECT_EQ(station2.Wait(), 0);

    EXPECT_FALSE(table_->Update(rubfin_));
}

TEST_F(WritesTest, AnUpdateAfterARestoredPositionComparesWithTheRecordAsLastWritten) {
    Seed();
    ASSERT_TRUE(Find(1, 2, 0));
    const PositionHandle saved = table_->SavePosition();
    rubfin_.sum = 250;
    ASSERT_TRUE(table_->Update(rubfin_));
    ASSERT_TRUE(table_->RestorePosition(saved));
    rubfin_.sum = 200;
    ASSERT_TRUE(table_->Update(rubfin_));
    EXPECT_EQ(Row(2), "N2 2.0");
}

// On index 4 (commitment, number) the records stand 1 3 5 | 2 4 6.
TEST_F(WritesTest, ThePositionFollowsTheWrittenRecordInTheCurrentOrder) {
    const struct {
        const char* what;
        bool insert;
        int32_t rcd;        // the record updated, or the one inserted
        int32_t newRecRcd;  // its commitment after the write
        int32_t newRcd;     // its number after the write
        int32_t next;       // what Next then reads (0: nothing)
        int32_t prev;       // what Prev reads from the same place
    } cases[] = {
        {"commitment changed into the first group", false, 2, 10, 2, 3, 1},
        {"number changed past the last", false, 4, 20, 7, 0, 6},
        {"number changed before the first", false, 5, 10, 0, 1, 0},
        {"inserted between the groups", true, 7, 10, 7, 2, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Seed();
        table_->SetIndex(4);
        if (c.insert) {
            rubfin_.Set(c.newRcd, c.newRecRcd, 0, "new");
            ASSERT_TRUE(table_->Insert(rubfin_));
        } else {
            ASSERT_TRUE(Find(1, c.rcd, 0));
            table_->SetIndex(4);
            rubfin_.recRcd = c.newRecRcd;
            rubfin_.rcd = c.newRcd;
            ASSERT_TRUE(table_->Update(rubfin_));
        }
        const PositionHandle saved = table_->SavePosition();
        EXPECT_EQ(table_->Next(rubfin_) ? rubfin_.rcd : 0, c.next);
        ASSERT_TRUE(table_->RestorePosition(saved));
        EXPECT_EQ(table_->Prev(rubfin_) ? rubfin_.rcd : 0, c.prev);
        table_->SetIndex(0);
        table_->SetPart(rubfin_, 0);
        table_->DeleteAll();
    }
}

// A table made elsewhere may declare a column otherwise than the service would: here a 64-bit key
// goes into a REAL column, which stores 2^60 + 1 and 2^60 - 1 as 2^60. The position must stand
// where the database put the record, not where the values written would have put it.
TEST_F(WritesTest, TheRecordWrittenIsPlacedAsTheDatabaseStoredIt) {
    constexpr int64_t kBig = int64_t{1} << 60;
    static constexpr uint8_t kIndexes[] = {1, 1, 0x41, 0};
    int64_t key = 0;
    MeroFD field = DataField("Big_Key", &key, kTypeInt64);
    MeroFD* fields[] = {&field, nullptr};
    TableDescr big{};
    big.name = "Big";
    big.kind = kFdTable;
    big.fields = fields;
    big.file = "QZSRV:DAT\\BIG.DT";
    big.indexes = kIndexes;
    catalogue().DataSource("DSQ=QZSRV:DAT").Execute("CREATE TABLE Big (bookmark INTEGER PRIMARY KEY, Big_Key REAL)");
    Table& table = catalogue().Open(big);
    table.SetIndex(1);
    key = kBig;
    ASSERT_TRUE(table.Insert(big));
    const int64_t first = *table.Bookmark();
    key = kBig + 1;
    ASSERT_TRUE(table.Insert(big));
    const int64_t second = *table.Bookmark();

    ASSERT_TRUE(table.Prev(big));  // from the second record, stored as 2^60 too
    EXPECT_EQ(*table.Bookmark(), first);
    key = kBig - 1;
    ASSERT_TRUE(table.Update(big));
    ASSERT_TRUE(table.Next(big));
    EXPECT_EQ(*table.Bookmark(), second);
}

}  // namespace
}  // namespace velta::storage::testing
