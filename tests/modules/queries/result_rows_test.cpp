// A result held in memory and one written to its table read alike: each case runs the same
// operations on the same rows both ways and must give the same trace.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "queries_fixture.h"
#include "sqldata/sql_data.h"
#include "storage/table.h"
#include "storage/table_schema.h"
#include "tables/result_rows.h"

namespace velta::test {
namespace {

class ResultRowsTest : public QueriesTest {
protected:
    host::BaseServiceObject& Service() { return Host().platform().baseService(); }
    TableDescr* DataSet() { return Call<test_queries::q_DataSet_>(); }
    // "answer:id " of a move.
    std::string Read(int answer) {
        return std::to_string(answer) + ":" + std::to_string(Call<test_queries::q_Record_>()->id) + " ";
    }
    // Rows in the result table itself.
    int64_t Written() { return Service().TableOf(DataSet())->CountAll(); }

    // Executes kSelect from a new data set with results of at most `heldLimit` rows held.
    void Execute(size_t heldLimit) {
        Call<test_queries::q_Close_>();
        Call<test_queries::q_Fill_>();
        Host().sqlData().setHeldRowLimit(heldLimit);
        ASSERT_EQ(Call<test_queries::q_Prepare_>("QItems", kSelect), 1);
        ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    }
};

// The operands of << are read from left to right, so a trace lists the moves in order.
TEST_F(ResultRowsTest, AHeldResultReadsAsTheWrittenOne) {
    Start();
    struct Case {
        const char* what;
        std::function<void(std::ostream&)> steps;
        const char* trace;
    };
    auto& s = Service();
    auto* record = Call<test_queries::q_Record_>();
    auto ds = [this] { return DataSet(); };
    const Case cases[] = {
        {"count, then to the end and back",
         [&](std::ostream& t) {
             t << s.Count(ds(), 4) << " " << s.PosState(ds()) << " ";
             for (int i = 0; i < 4; ++i) t << Read(s.Next(ds()));
             t << s.PosState(ds()) << " ";
             for (int i = 0; i < 4; ++i) t << Read(s.Prev(ds()));
             t << s.HasRecord(ds());
         },
         "3 1 1:1 1:2 1:3 0:3 2 1:3 1:2 1:1 0:1 0"},
        {"from the bottom, back past the top, then on",
         [&](std::ostream& t) {
             s.Bottom(ds());
             t << Read(s.Prev(ds())) << Read(s.Prev(ds())) << s.HasRecord(ds()) << s.PosState(ds()) << " ";
             t << Read(s.Next(ds()));
         },
         "1:3 1:2 13 1:3 "},
        {"bookmarks, goto and reading the current row again",
         [&](std::ostream& t) {
             s.Next(ds());
             s.Next(ds());
             const int64_t bookmark = s.Bookmark(ds());
             s.Top(ds());
             t << bookmark << " " << s.Bookmark(ds()) << " ";
             t << Read(s.GotoBookmark(ds(), bookmark)) << Read(s.GotoBookmark(ds(), 99));
             record->id = 0;
             t << Read(s.LoadCurrent(ds())) << Read(s.Next(ds()));
             s.Top(ds());
             t << Read(s.LoadCurrent(ds()));
         },
         "2 0 1:2 0:2 1:2 1:3 1:3 "},
        {"an index defined on the result",
         [&](std::ostream& t) {
             t << s.DefineIndex(ds(), 1, "Item_Name") << s.SetIndex(ds(), 1) << " ";
             s.Top(ds());
             for (int i = 0; i < 4; ++i) t << Read(s.Next(ds()));
         },
         "11 1:3 1:2 1:1 0:1 "},
        {"a key and a part",
         [&](std::ostream& t) {
             s.DefineIndex(ds(), 1, "Item_Station,Item_Id");
             s.SetIndex(ds(), 1);
             record->station = 42;
             record->id = 2;
             t << Read(s.GetKey(ds())) << s.Part(ds(), 0, 1) << " ";
             s.Bottom(ds());
             t << Read(s.Prev(ds())) << s.Count(ds(), 4);
         },
         "1:2 1 1:3 3"},
        // The second row is current when the rows must go to the table: the scan goes on after it,
        // and the key the caller set stays in its fields.
        {"an operation that needs the table in the middle of a scan",
         [&](std::ostream& t) {
             t << Read(s.Next(ds())) << Read(s.Next(ds()));
             record->id = 77;
             t << s.DefineIndex(ds(), 2, "Item_Id") << " " << record->id << " " << s.Bookmark(ds()) << " ";
             t << Read(s.Next(ds())) << Read(s.Next(ds())) << Read(s.Prev(ds()));
         },
         "1:1 1:2 1 77 2 1:3 0:3 1:3 "},
        {"a second execution draws new bookmarks",
         [&](std::ostream& t) {
             Call<test_queries::q_Execute_>();
             t << Read(s.Next(ds())) << s.Bookmark(ds()) << " " << Read(s.GotoBookmark(ds(), 1));
         },
         "1:1 4 0:1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t heldLimit : {host::ResultRows::kHeldLimit, size_t{0}}) {
            Execute(heldLimit);
            EXPECT_EQ(Written(), heldLimit == 0 ? 3 : 0);
            std::ostringstream trace;
            c.steps(trace);
            EXPECT_EQ(trace.str(), c.trace) << "held up to " << heldLimit;
        }
    }
}

// Rows that only the table can convert (a number into a text column) are written at once.
TEST_F(ResultRowsTest, ValuesOfAnotherTypeThanTheirColumnGoToTheTable) {
    Start();
    ASSERT_EQ(
        Call<test_queries::q_Prepare_>("QItems", "SELECT Id AS Item_Name, '7' AS Item_Station FROM Items WHERE Id = 2"),
        1);
    ASSERT_EQ(Call<test_queries::q_Execute_>(), 1);
    EXPECT_EQ(Written(), 1);
    EXPECT_EQ(Rows(), "0 2 7\n");
}

// A result read from memory never makes its table: creating and dropping it cost every query most
// of its time. An operation that needs the table makes it, and the close drops it.
TEST_F(ResultRowsTest, TheTableIsMadeOnlyWhenAnOperationNeedsIt) {
    Start();
    Execute(host::ResultRows::kHeldLimit);
    const std::string name = DataSet()->name;
    storage::Connection& connection = Service().Catalogue().WorkConnection();
    auto exists = [&] { return storage::TableExists(connection, "temp", name); };
    auto& s = Service();
    s.Next(DataSet());
    EXPECT_FALSE(exists());
    EXPECT_EQ(s.DefineIndex(DataSet(), 1, "Item_Name"), 1);
    EXPECT_TRUE(exists());
    EXPECT_EQ(Written(), 3);
    Call<test_queries::q_Close_>();
    EXPECT_FALSE(exists());
}

}  // namespace
}  // namespace velta::test
