// Exact numbers with decimals stored as REAL.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "rubfin_table.h"
#include "storage/exact_amount.h"
#include "storage/storage_error.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

// Checks how amounts pass between double values and integers scaled by a power of ten, first in
// the conversion alone and then through a stored table. The case list feeds DoubleToScaled and
// expects either the scaled integer or nullopt. The fixture opens a RubFin table for each test;
// its tests write a sum through the descriptor, in places alter the row with plain SQL, and read
// it back to see what survives exactly and what raises StorageError.
struct RoundingCase {
    double value;
    unsigned decimals;
    std::optional<int64_t> scaled;
};

TEST(ExactAmountTest, FetchRoundsHalvesAwayFromZero) {
    // A result must fit int64_t, which ends near 9.22e18: 9.2e18 with 0 decimals fits, 9.3e18 does
    // not, and 1e17 with 2 decimals would be 1e19.
    const RoundingCase cases[] = {
        {0.125, 2, 13},  // exactly half in binary too
        {-0.125, 2, -13},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.1 + 0.2, 2, 30},
        {1.005, 2, 100},                     // the double is just below 1.005: its exact value decides
        {12.345, 2, 1235},                   // the double is just above 12.345: its exact value decides
        {2e13 + 0.25, 2, 2000000000000025},  // past 2^50 scaled, computed exactly
        {-12.34, 2, -1234},
        {0.0, 2, 0},
        {5e-324, 18, 0},
        {9.2e18, 0, 9200000000000000000},
        {9.3e18, 0, std::nullopt},
        {1e17, 2, std::nullopt},
        {std::numeric_limits<double>::infinity(), 2, std::nullopt},
        {std::nan(""), 2, std::nullopt},
        {1.0, 19, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoubleToScaled(c.value, c.decimals), c.scaled) << c.value << " to " << c.decimals;
    }
}

class ExactAmountTableTest : public TempCatalogueTest {
protected:
    void SetUp() override { table_ = &catalogue().Open(rubfin_); }

    // Stores the scaled sum through the table and reads it back through a fresh descriptor.
    int64_t RoundTrip(int64_t scaled) {
        // A new record number on each call keeps repeated round trips in one test from colliding
        // on RubFin_Rcd.
        rubfin_.Set(++rcd_, 1, 0, "", scaled);
        EXPECT_TRUE(table_->Insert(rubfin_));
        const int64_t bookmark = *table_->Bookmark();
        RubFinTable reader;
        catalogue().Open(reader);
        // Reading into a second descriptor proves the sum came from the row, not from what Insert
        // left in rubfin_.
        EXPECT_TRUE(table_->GotoBookmark(reader, bookmark));
        catalogue().Close(reader);
        return reader.sum;
    }

    RubFinTable rubfin_;
    Table* table_ = nullptr;
    int32_t rcd_ = 0;
};

TEST_F(ExactAmountTableTest, PointOnePlusPointTwoIsPointThirty) {
    rubfin_.Set(1, 1, 0, "", 10);
    ASSERT_TRUE(table_->Insert(rubfin_));
    // SQLite adds in binary floating point, so 0.1 + 0.2 gives slightly more than 0.3; loading
    // must still yield 30.
    table_->Database().Execute("UPDATE RubFin SET RubFin_Sm = RubFin_Sm + 0.2");
    ASSERT_TRUE(table_->LoadCurrent(rubfin_));
    EXPECT_EQ(rubfin_.sum, 30);
}

TEST_F(ExactAmountTableTest, TheDocumentedRangeRoundTrips) {
    for (int64_t scaled : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{30}, int64_t{123456789012345}, kMaxExactScaled,
                           -kMaxExactScaled, kMaxExactScaled - 1}) {
        EXPECT_EQ(RoundTrip(scaled), scaled);
    }
}

TEST_F(ExactAmountTableTest, AnAmountPastTheRangeIsRefusedNotRounded) {
    // The limit is 2^52 - 1 = 4503599627370495, so this is the first amount refused.
    rubfin_.Set(1, 1, 0, "", kMaxExactScaled + 1);
    try {
        table_->Insert(rubfin_);
        FAIL() << "no error";
    } catch (const StorageError& error) {
        EXPECT_STREQ(error.what(),
                     "field RubFin_Sm: amount 4503599627370496 (scaled by 10^2) is outside the exact range");
    }
    EXPECT_EQ(table_->CountAll(), 0);
}

TEST_F(ExactAmountTableTest, AStoredValueTooLargeForTheFieldLeavesTheBufferAlone) {
    rubfin_.Set(1, 1, 0, "", 100);
    ASSERT_TRUE(table_->Insert(rubfin_));
    table_->Database().Execute("UPDATE RubFin SET RubFin_RecRcd = 5000000000");
    // The buffer now differs from the row in every field checked below. 5000000000 does not fit
    // the int32_t field, and a load that copied fields one by one before failing would already
    // have changed rcd to 1.
    rubfin_.Set(7, 7, 0, "kept", 7);
    EXPECT_THROW(table_->LoadCurrent(rubfin_), StorageError);
    EXPECT_EQ(rubfin_.rcd, 7);
    EXPECT_STREQ(rubfin_.number, "kept");
}

}  // namespace
}  // namespace velta::storage::testing
