// A temporary table's non-unique indexes: missing while rows are written into an empty table,
// there whenever something reads through them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rubfin_table.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

// Indexes of the table: 1 unique (number), 2 to 5 with duplicates; 3 is the number text.
const std::set<std::string> kUniqueOnly = {"TRubFin_index1"};
const std::set<std::string> kEvery = {"TRubFin_index1", "TRubFin_index2", "TRubFin_index3", "TRubFin_index4",
                                      "TRubFin_index5"};

class TemporaryIndexesTest : public TempCatalogueTest {
protected:
    Table& Open() {
        table_ = &catalogue().Open(rubfin_, kOpenTemporary);
        return *table_;
    }

    // Asks SQLite for the indexes that exist at the moment, without going through the table's own
    // reads, so the question builds none.
    std::set<std::string> Stored() {
        Statement list = table_->Database().Prepare("SELECT name FROM pragma_index_list(?1, 'temp')");
        list.Bind(1, table_->Name());
        std::set<std::string> names;
        while (list.Step()) names.insert(std::get<std::string>(list.Column(0)));
        return names;
    }

    // Rows 1..count, numbered "N<rcd>", in one transaction.
    void Fill(int32_t count) {
        table_->Database().Begin();
        for (int32_t rcd = 1; rcd <= count; ++rcd) {
            rubfin_.Set(rcd, rcd % 7, 0, "N" + std::to_string(rcd));
            ASSERT_TRUE(table_->Insert(rubfin_));
        }
        ASSERT_TRUE(table_->Database().Commit());
    }

    // The number must be "N" and digits: "N17" gives 17. The record number is cleared before the
    // read, so a match shows GetKey filled it.
    bool FindNumber(const std::string& number) {
        table_->SetIndex(3);
        rubfin_.Set(0, 0, 0, number);
        return table_->GetKey(rubfin_) && rubfin_.rcd == std::stoi(number.substr(1));
    }

    RubFinTable rubfin_{"TRubFin", "QZSRV:DAT\\TRUBFIN.DT"};
    Table* table_ = nullptr;
};

TEST_F(TemporaryIndexesTest, EachIsBuiltBeforeTheFirstReadThroughItOrAtBuildIndexes) {
    Open();
    EXPECT_EQ(Stored(), kUniqueOnly);
    Fill(50);
    EXPECT_EQ(Stored(), kUniqueOnly);

    EXPECT_TRUE(FindNumber("N17"));
    EXPECT_TRUE(Stored().contains("TRubFin_index3"));

    // A part of index 2 counts through it.
    table_->SetIndex(2);
    // Commitment is rcd % 7, so 3 picks 3, 10, 17, 24, 31, 38 and 45: seven of the 50 rows.
    rubfin_.Set(0, 3, 0, "");
    ASSERT_TRUE(table_->SetPart(rubfin_, 1));
    EXPECT_EQ(table_->Count(), 7);
    EXPECT_TRUE(Stored().contains("TRubFin_index2"));

    table_->BuildIndexes();
    EXPECT_EQ(Stored(), kEvery);
}

TEST_F(TemporaryIndexesTest, AnEmptyingDeleteOfManyRowsDropsThem) {
    struct Case {
        int32_t rows;
        std::set<std::string> after;
    };
    // The limit lies between the two cases: emptying 9,999 rows keeps the indexes, 10,000 drops
    // the non-unique ones.
    for (const Case& c : {Case{9'999, kEvery}, Case{10'000, kUniqueOnly}}) {
        Open();
        Fill(c.rows);
        table_->BuildIndexes();
        EXPECT_EQ(table_->DeleteAll(), c.rows);
        EXPECT_EQ(Stored(), c.after) << c.rows << " rows";
        ASSERT_TRUE(catalogue().Close(rubfin_));
    }
}

TEST_F(TemporaryIndexesTest, AnIndexWhoseBuildWasRolledBackIsBuiltAgain) {
    for (const bool savepoint : {false, true}) {
        Open();
        Fill(20);
        Connection& connection = table_->Database();
        if (savepoint) connection.Begin();
        // With savepoint set this Begin nests in the one above, and the rollback undoes the inner
        // part alone; the outer transaction is committed afterwards.
        connection.Begin();
        // Builds index 3 inside the transaction, so the rollback takes it away again; the rows
        // were committed by Fill and stay.
        EXPECT_TRUE(FindNumber("N5"));
        ASSERT_TRUE(connection.Rollback());
        if (savepoint) {
            ASSERT_TRUE(connection.Commit());
        }
        EXPECT_EQ(Stored(), kUniqueOnly) << "savepoint " << savepoint;

        // The table must notice that the index is gone, not rely on having built it once.
        EXPECT_TRUE(FindNumber("N6"));
        EXPECT_TRUE(Stored().contains("TRubFin_index3")) << "savepoint " << savepoint;
        // The next pass inserts numbers 1 to 20 again under the unique index, so closing must
        // discard the rows.
        ASSERT_TRUE(catalogue().Close(rubfin_));
    }
}

// SQLite refuses to drop an index while a statement reads the temporary schema: the delete stands.
TEST_F(TemporaryIndexesTest, AnIndexARunningStatementHoldsStaysAndServes) {
    Open();
    // 10,000 rows are enough for an emptying delete to drop indexes, so what keeps them here is
    // the running statement.
    Fill(10'000);
    table_->BuildIndexes();
    {
        Statement running = table_->Database().Prepare("SELECT bookmark FROM temp.TRubFin");
        ASSERT_TRUE(running.Step());
        EXPECT_EQ(table_->DeleteAll(), 10'000);
        EXPECT_EQ(Stored(), kEvery);
    }
    // The statement is finished by now. The kept indexes must take the new rows and find them.
    Fill(3);
    EXPECT_TRUE(FindNumber("N2"));
}

}  // namespace
}  // namespace velta::storage::testing
